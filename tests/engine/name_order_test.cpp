#include "engine/name_order.h"

#include <QString>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(NameOrder, CaseIgnoredThenCaseDecides)
{
    const struct {
        QString a, b;
        bool less;
    } cases[] = {
        {u"a.mp3"_s, u"B.mp3"_s, true},
        {u"B.mp3"_s, u"a.mp3"_s, false},
        {u"B.mp3"_s, u"b.mp3"_s, true},  // same but for case: a fixed order, both kept
        {u"b.mp3"_s, u"B.mp3"_s, false},
        {u"same"_s, u"same"_s, false},
        {u"ab"_s, u"abc"_s, true},
        {u"abc"_s, u"AB"_s, false},
        {u"_x"_s, u"a"_s, true},
        {u"Zebra"_s, u"\u00e4pfel"_s, true},
        {u"\u00c4rger"_s, u"\u00e4rmel"_s, true},   // folded letters beyond ASCII are equal
        {u"K\u00c4SE"_s, u"k\u00e4se"_s, true},    // equal folded: upper case first
        {u"\u212a.mp3"_s, u"k.mp3"_s, false},      // the Kelvin sign folds to "k"
        {u"k.mp3"_s, u"\u212a.mp3"_s, true},
        {u"\u212a.mp3"_s, u"l.mp3"_s, true},
    };
    for (const auto& c : cases) EXPECT_EQ(NameOrderLess(c.a, c.b), c.less) << c.a.toStdString() << " < " << c.b.toStdString();
}
