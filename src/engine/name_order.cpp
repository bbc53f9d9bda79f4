#include "engine/name_order.h"

#include <algorithm>

namespace {

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// Compares without regard to case, as QStringView::compare does; ASCII runs are folded here,
// which keeps sorting large folders cheap.
int CompareFolded(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80) return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive);
        if (FoldAscii(x) != FoldAscii(y)) return FoldAscii(x) < FoldAscii(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

bool NameOrderLess(QStringView a, QStringView b)
{
    const int folded = CompareFolded(a, b);
    return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}
