/*
 * Checks that SaveWindowPlacement and RestoreWindowPlacement round-trip a window's bounds and
 * maximised state through the settings keys Left, Top, Right, Bottom and Show. It also checks that
 * a restore leaves the window as it was when the stored bounds are unusable.
 */
#include "platform/store/window_placement.h"

#include "platform/store/settings_store.h"
#include "support/temp_env.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {
const QString kSection = QStringLiteral("PlaylistForm");
QString Read(const char* key) { return ReadSetting(kSection, QString::fromLatin1(key)); }
} // namespace

TEST(WindowPlacement, MaximisedWindowKeepsItsNormalBoundsAcrossARestart)
{
    TTempDataHome home;
    {
        QWidget window;
        window.setGeometry(100, 120, 300, 200);
        window.show();
        // Right and Bottom are stored as edges, not sizes: 100 + 300 = 400 and 120 + 200 = 320.
        SaveWindowPlacement(window, kSection);
        EXPECT_EQ(Read("Show"), QStringLiteral("0"));
        EXPECT_EQ(Read("Left"), QStringLiteral("100"));
        EXPECT_EQ(Read("Top"), QStringLiteral("120"));
        EXPECT_EQ(Read("Right"), QStringLiteral("400"));
        EXPECT_EQ(Read("Bottom"), QStringLiteral("320"));

        window.showMaximized();
        // Saving while maximised writes Show as 2 but leaves the earlier normal bounds in place,
        // and the restore below relies on them.
        SaveWindowPlacement(window, kSection);
        EXPECT_EQ(Read("Show"), QStringLiteral("2"));
        EXPECT_EQ(Read("Right"), QStringLiteral("400")) << "bounds of a maximised window are not stored";
    }
    QWidget restored;
    restored.resize(50, 50);
    // The 50 x 50 size is replaced by the stored normal bounds, and the window is then maximised
    // on top of them.
    RestoreWindowPlacement(restored, kSection);
    EXPECT_EQ(restored.geometry(), QRect(100, 120, 300, 200));
    EXPECT_TRUE(restored.windowState().testFlag(Qt::WindowMaximized));
}

TEST(WindowPlacement, HandEditedValuesLeaveTheDesignedBounds)
{
    TTempDataHome home;
    const struct {
        const char* left;
        const char* top;
        const char* right;
        const char* bottom;
    } cases[] = {
        {"", "10", "100", "100"},     // Left not set
        {"abc", "10", "100", "100"},  // not a number
        {"10", "10", "1e3", "100"},   // not a whole number
        {"10", "10", "5", "100"},     // right before left
        {"10", "10", "100", "10"},    // empty height
    };
    for (const auto& c : cases) {
        WriteSetting(kSection, QStringLiteral("Left"), QString::fromLatin1(c.left));
        WriteSetting(kSection, QStringLiteral("Top"), QString::fromLatin1(c.top));
        WriteSetting(kSection, QStringLiteral("Right"), QString::fromLatin1(c.right));
        WriteSetting(kSection, QStringLiteral("Bottom"), QString::fromLatin1(c.bottom));
        // Every case asks for a maximised window, so the checks below prove that bad bounds
        // discard the whole placement, state included.
        WriteSetting(kSection, QStringLiteral("Show"), QStringLiteral("2"));
        QWidget window;
        window.setGeometry(7, 8, 90, 60);
        RestoreWindowPlacement(window, kSection);
        EXPECT_EQ(window.geometry(), QRect(7, 8, 90, 60)) << c.left << " " << c.right;
        EXPECT_FALSE(window.windowState().testFlag(Qt::WindowMaximized));
    }
}
