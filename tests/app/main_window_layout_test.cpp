/*
 * Checks the main form's layout and skin handling. It covers the designed pixel rectangles of the
 * control panel in the full and compact layouts and as the window widens, the minimum size, state
 * restored from stored settings, the skin table and its palettes, button picture ink, the time
 * display's integer format, and the title line's scroll toggle. Tests that build the main form do
 * so while a TTempDataHome is alive, and use ReadSetting and WriteSetting to see what the form
 * stored or restored. Skin tests also touch the application-wide style sheet, which the last of
 * them clears.
 */
#include "app/button_pictures.h"
#include "app/control_panel.h"
#include "app/gauge_bar.h"
#include "app/info_panel.h"
#include "app/led_label.h"
#include "app/main_commands.h"
#include "app/marquee.h"
#include "app/ondarix_main_form.h"
#include "app/peak_meter_bar.h"
#include "app/picture_button.h"
#include "app/skin_style_sheet.h"
#include "app/skin_table.h"
#include "platform/store/settings_store.h"
#include "support/temp_env.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

// Readable rectangles in failure messages.
void PrintTo(const QRect& r, std::ostream* os) { *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height(); }

namespace {

// QWidget::geometry is relative to the parent, so each rectangle below is in its own container's
// coordinates.
QRect In(const QWidget* w) { return w->geometry(); }

} // namespace

TEST(MainWindowLayout, DesignedPositionsInTheFullAndCompactLayouts)
{
    TTempDataHome home;
    TOndarixMainForm form;
    // The rectangles below hold at this window size; the later resize shows how they move.
    form.resize(462, 314);
    form.show();
    TControlPanel& panel = form.ControlPanel();

    form.SetFullLayout(true);
    // Processing events lets the pending layout work finish before any geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.height(), 154);
    // The panel sits at the bottom of the form: 314 - 154 puts its top at 160.
    EXPECT_EQ(panel.geometry().top(), 314 - 154);
    EXPECT_TRUE(panel.sPanel4->isVisible());
    const struct {
        const QWidget* widget;
        QRect designed;
    } full[] = {
        {panel.sPanel4, {5, 6, 452, 85}},
        {panel.sPanel4->mMarquee, {20, 1, 412, panel.sPanel4->mMarquee->height()}},
        {panel.sPanel4->lbTimeCurrLed, {357, 26, 82, 22}},
        {panel.sPanel4->lbTimeStopLed, {361, 54, 72, 20}},
        {panel.sPanel4->ImageCover, {279, 18, 64, 64}},
        {panel.TrackBar, {3, 105, 362, 10}},
        {panel.sbVolume, {368, 102, 18, 18}},
        {panel.SoundLevel, {387, 107, 72, 7}},
        {panel.sPanel3, {3, 118, 114, 32}},
        {panel.sPanel2, {117, 118, 230, 32}},
        {panel.sbPlay, {98, 1, 30, 30}},
        {panel.lbTimeStop, {185, 9, 44, 13}},
        {panel.sbAudioMixer, {350, 125, 18, 18}},
        {panel.sbPlaylist, {440, 125, 18, 18}},
    };
    for (const auto& c : full) EXPECT_EQ(In(c.widget), c.designed) << c.widget->objectName().toStdString();

    form.SetFullLayout(false);
    QCoreApplication::processEvents();
    // The panel loses 154 - 54 = 100 pixels, so each bottom-anchored row moves up by 100: the seek
    // bar from 105 to 5, the transport panel from 118 to 18, the playlist button from 125 to 25.
    EXPECT_EQ(panel.height(), 54);
    EXPECT_FALSE(panel.sPanel4->isVisible());
    // The rows anchored to the bottom keep their distance to it.
    EXPECT_EQ(In(panel.TrackBar), QRect(3, 5, 362, 10));
    EXPECT_EQ(In(panel.sPanel2), QRect(117, 18, 230, 32));
    EXPECT_EQ(In(panel.sbPlaylist), QRect(440, 25, 18, 18));

    // A wider window stretches the seek bar, keeps the tools at the right and the transport in the middle.
    form.resize(562, 314);
    QCoreApplication::processEvents();
    // Widening by 100 adds 100 to the seek bar's width (362 to 462) and to the playlist button's x
    // (440 to 540), and half of it, 50, to the centred transport panel's x (117 to 167).
    EXPECT_EQ(In(panel.TrackBar), QRect(3, 5, 462, 10));
    EXPECT_EQ(In(panel.sbPlaylist), QRect(540, 25, 18, 18));
    EXPECT_EQ(In(panel.sPanel2), QRect(167, 18, 230, 32));
}

TEST(MainWindowLayout, MinimumSizeIsTheDesignedWidthAndTheFullPanel)
{
    TTempDataHome home;
    TOndarixMainForm form;
    form.show();
    form.resize(100, 50);
    // A resize below the minimum is clamped to the designed width 462 and the full panel's height
    // 154.
    EXPECT_EQ(form.size(), QSize(462, 154));
}

TEST(MainWindowLayout, StoredStateSetsPicturesChecksAndDefaults)
{
    TTempDataHome home;
    const QString global = QStringLiteral("Global");
    {
        TOndarixMainForm form;
        TControlPanel& panel = form.ControlPanel();
        // First start: the defaults are applied and written.
        EXPECT_EQ(ReadSetting(global, QStringLiteral("Skin")), QStringLiteral("WMP 2008"));
        EXPECT_EQ(ReadSetting(global, QStringLiteral("VolumeLevel")), QStringLiteral("60"));
        EXPECT_EQ(ReadSetting(global, QStringLiteral("Repeat")), QStringLiteral("RDisable"));
        EXPECT_EQ(ReadSetting(global, QStringLiteral("FreeScale")), QStringLiteral("False"));
        EXPECT_EQ(panel.SoundLevel->Position(), 60);
        // A stored volume of 60 shows the high-volume picture; the 30 written below shows the low
        // one.
        EXPECT_EQ(panel.sbVolume->Picture(), TPicture::VolumeHigh);
        EXPECT_EQ(panel.sbpRepeat->toolTip(), QStringLiteral("Repeat Off"));
        EXPECT_EQ(panel.sbpBoost->toolTip(), QStringLiteral("Boost Off"));
        EXPECT_FALSE(panel.pbPeakMeterCap->isVisibleTo(&form));
        // In the first-start state the cap is hidden and the meter is 111 wide; with Rec stored as
        // False below, the cap shows and the meter narrows to 55.
        EXPECT_EQ(panel.pbPeakMeter->width(), 111);
        // Disable Auto-Scaling stores its check mark.
        form.Commands().Action(TCommandId::miaFreeScale)->trigger();
        EXPECT_EQ(ReadSetting(global, QStringLiteral("FreeScale")), QStringLiteral("True"));
    }
    WriteSetting(global, QStringLiteral("VolumeLevel"), QStringLiteral("30"));
    WriteSetting(global, QStringLiteral("Repeat"), QStringLiteral("RPlaylist"));
    WriteSetting(global, QStringLiteral("Boost"), QStringLiteral("1"));
    WriteSetting(global, QStringLiteral("Rec"), QStringLiteral("False"));
    {
        TOndarixMainForm form;
        TControlPanel& panel = form.ControlPanel();
        EXPECT_EQ(panel.sbVolume->Picture(), TPicture::VolumeLow);
        EXPECT_EQ(panel.sbpRepeat->Picture(), TPicture::RepeatPlaylist);
        EXPECT_TRUE(form.Commands().Action(TCommandId::miaRepPlaylist)->isChecked());
        EXPECT_TRUE(form.Commands().Action(TCommandId::miaBoost)->isChecked());
        EXPECT_EQ(panel.sbpBoost->Picture(), TPicture::BoostOn);
        EXPECT_TRUE(form.Commands().Action(TCommandId::miaFreeScale)->isChecked());
        EXPECT_EQ(panel.pbPeakMeter->width(), 55);
        EXPECT_TRUE(panel.pbPeakMeterCap->isVisibleTo(&form));
    }
    // A value of neither form leaves the designed state.
    WriteSetting(global, QStringLiteral("Boost"), QStringLiteral("yes"));
    WriteSetting(global, QStringLiteral("VolumeLevel"), QStringLiteral("loud"));
    TOndarixMainForm form;
    EXPECT_FALSE(form.Commands().Action(TCommandId::miaBoost)->isChecked());
    EXPECT_EQ(form.ControlPanel().sbpBoost->Picture(), TPicture::BoostOff);
    EXPECT_EQ(form.ControlPanel().sbVolume->Picture(), TPicture::VolumeHigh);
}

TEST(Skins, TheSeventeenSkinsAndTheirColours)
{
    // Names come back in table order: 17 of them, with the first-start default skin at index 14.
    const QStringList names = SkinNames();
    ASSERT_EQ(names.size(), 17);
    EXPECT_EQ(names.first(), QStringLiteral("Air"));
    EXPECT_EQ(names.at(14), QStringLiteral("WMP 2008"));
    EXPECT_EQ(names.last(), QStringLiteral("DarkMetro"));
    // An invalid QColor() for listBackground means the skin sets no list colours, and the
    // readability test skips the list check for such skins.
    const struct {
        const char* name;
        QColor meter;
        QColor time;
        bool dark;
        QColor listBack;
    } cases[] = {
        {"Air", QColor(231, 241, 254), QColor(54, 65, 75), false, QColor()},
        {"Cold", QColor(59, 59, 59), QColor(195, 195, 195), true, QColor(0, 0, 0)},
        {"MetroUI", QColor(255, 255, 255), QColor(54, 65, 75), false, QColor()},
        {"WMP 2008", QColor(26, 29, 36), QColor(195, 195, 195), true, QColor(237, 242, 249)},
    };
    for (const auto& c : cases) {
        const auto skin = FindSkin(QString::fromLatin1(c.name));
        ASSERT_TRUE(skin) << c.name;
        EXPECT_EQ(skin->meterBackground, c.meter) << c.name;
        EXPECT_EQ(skin->timeLabels, c.time) << c.name;
        EXPECT_EQ(skin->dark, c.dark) << c.name;
        EXPECT_EQ(skin->listBackground, c.listBack) << c.name;
    }
    EXPECT_FALSE(FindSkin(QStringLiteral("wmp 2008"))) << "names are spelt exactly";
}

TEST(Skins, EverySkinKeepsTextReadable)
{
    // Contrast is the distance between HSL lightness values on a 0 to 255 scale, so thresholds of
    // 60 to 120 require clearly different shades.
    const auto contrast = [](const QColor& a, const QColor& b) { return std::abs(a.lightness() - b.lightness()); };
    for (const QString& name : SkinNames()) {
        // Dereferenced without a check, since every name that SkinNames returns must be found by
        // FindSkin.
        const TSkin skin = *FindSkin(name);
        const QPalette palette = SkinPalette(skin);
        EXPECT_GT(contrast(palette.color(QPalette::Text), palette.color(QPalette::Base)), 120) << name.toStdString();
        EXPECT_GT(contrast(palette.color(QPalette::WindowText), palette.color(QPalette::Window)), 90) << name.toStdString();
        EXPECT_GT(contrast(skin.timeLabels, skin.meterBackground), 60) << name.toStdString();
        if (skin.listBackground.isValid()) {
            EXPECT_GT(contrast(skin.listText, skin.listBackground), 90) << name.toStdString();
        }
    }
}

TEST(Skins, FirstShowAppliesTheStoredSkinAndAnUnknownNameChangesNothing)
{
    TTempDataHome home;
    WriteSetting(QStringLiteral("Global"), QStringLiteral("Skin"), QStringLiteral("Cold"));
    TOndarixMainForm form;
    // The stored skin is not applied at construction; the name stays empty until the first show.
    EXPECT_TRUE(form.SkinName().isEmpty());
    form.show();
    EXPECT_EQ(form.SkinName(), QStringLiteral("Cold"));
    const QString sheet = qApp->styleSheet();
    // An unknown name returns false and leaves both the skin name and the application style sheet
    // as they were.
    EXPECT_FALSE(form.ApplySkin(QStringLiteral("Chrome")));
    EXPECT_EQ(form.SkinName(), QStringLiteral("Cold"));
    EXPECT_EQ(qApp->styleSheet(), sheet);

    // The time labels and meters take the table's colours.
    TControlPanel& panel = form.ControlPanel();
    ASSERT_TRUE(form.ApplySkin(QStringLiteral("Air")));
    // Polishing applies the style sheet to the label before its palette is read.
    panel.lbTime->ensurePolished();
    EXPECT_EQ(panel.lbTime->palette().color(QPalette::WindowText), QColor(54, 65, 75));
    const QImage meter = panel.pbPeakMeter->grab().toImage();
    // The top-left pixel of the rendered meter shows the skin's meter background.
    EXPECT_EQ(meter.pixelColor(0, 0), QColor(231, 241, 254));
    // The style sheet is application-wide, so it is cleared to keep later tests from inheriting
    // this skin.
    qApp->setStyleSheet(QString());
}

TEST(ButtonPictures, InkFollowsTheSkinAndStaysSharpAtTwiceTheScale)
{
    const auto inkOf = [](bool dark) {
        // The centre pixel of a 16 by 16 rendering at scale 1 samples the icon's ink colour.
        const QImage image = PictureIcon(TPicture::Stop, dark).pixmap(QSize(16, 16), 1.0).toImage();
        return image.pixelColor(8, 8);
    };
    EXPECT_GT(inkOf(true).lightness(), 180) << "light ink on dark skins";
    EXPECT_LT(inkOf(false).lightness(), 100) << "dark ink on light skins";
    const QPixmap doubled = PictureIcon(TPicture::Play, true).pixmap(QSize(18, 18), 2.0);
    // At device pixel ratio 2 an 18 by 18 request yields 36 by 36 device pixels, and the pixmap
    // keeps the ratio.
    EXPECT_EQ(doubled.size(), QSize(36, 36)) << "drawn at device pixels, not scaled up";
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
}

TEST(LedLabel, ShowsTheTimeIntegerAsHoursMinutesSeconds)
{
    // The integer packs hours, minutes and seconds as decimal digits: 3723000 ms is 3723 s, or 1 h
    // 2 min 3 s, giving 1*10000 + 2*100 + 3 = 10203. Leftover milliseconds are dropped, so 5025999
    // ms gives 12345, and hours may pass two digits: 360000000 ms is 100 h, or 1000000, shown as
    // 100:00:00.
    const struct {
        quint32 milliseconds;
        int value;
        const char* text;
    } cases[] = {
        {0, 0, "00:00:00"},
        {3723000, 10203, "01:02:03"}, // a stream playing for 1 h 2 min 3 s
        {5025999, 12345, "01:23:45"},
        {359999000, 995959, "99:59:59"},
        {360000000, 1000000, "100:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLedLabel::ValueOfMilliseconds(c.milliseconds), c.value) << c.milliseconds;
        // A fresh label for each row, so each text depends on that row's SetValue alone.
        TLedLabel led;
        led.SetValue(c.value);
        EXPECT_EQ(led.DisplayText(), QString::fromLatin1(c.text));
    }
}

TEST(MainWindowLayout, AClickOnTheTitleLineSwitchesScrollingAndStoresTheChoice)
{
    TTempDataHome home;
    TOndarixMainForm form;
    // The full layout shows the panel that holds the marquee, so the clicks land on a visible
    // widget.
    form.SetFullLayout(true);
    form.show();
    TMarquee& marquee = *form.ControlPanel().sPanel4->mMarquee;
    EXPECT_FALSE(marquee.Active()) << "inactive as designed";
    marquee.SetScrollText(QStringLiteral("Station - Song"));
    const QString key = QStringLiteral("Marquee");
    // The first click starts scrolling and stores 0 under Marquee; the second stops it and stores
    // 1.
    QTest::mouseClick(&marquee, Qt::LeftButton);
    EXPECT_TRUE(marquee.IsScrolling());
    EXPECT_EQ(ReadSetting(QStringLiteral("Global"), key), QStringLiteral("0"));
    QTest::mouseClick(&marquee, Qt::LeftButton);
    EXPECT_FALSE(marquee.IsScrolling());
    EXPECT_EQ(ReadSetting(QStringLiteral("Global"), key), QStringLiteral("1"));
}
