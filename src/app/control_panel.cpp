/*
 * Builds the control panel's child widgets once in the constructor. Each widget is placed by a
 * TAnchorLayout at its designed rectangle and tied to the panel's edges, so resizing moves or
 * stretches it. The transport row and the peak meters sit inside their own sub-panels, in those
 * sub-panels' coordinates. The panel starts in the compact layout. ApplySkin and Retranslate
 * restyle and recaption the already-built widgets and may be called again at any time. Both reach
 * sPanel4's own members, so they need the constructor to have run first.
 */
#include "app/control_panel.h"

#include "app/anchor_layout.h"
#include "app/gauge_bar.h"
#include "app/info_panel.h"
#include "app/peak_meter_bar.h"
#include "app/picture_button.h"
#include "app/skin_table.h"
#include "platform/texts/named_texts.h"

#include <QLabel>

namespace {

// The width the rectangles below were designed for. The layout is given this width together with
// kFullHeight as its reference size.
constexpr int kDesignedWidth = 462;
constexpr int kMeterHeight = 18;
using A = TAnchorLayout;
// Bottom-anchored widgets keep their distance from the bottom edge. The stretched kind also widens
// with the window, as the seek bar and the bevel do.
constexpr int kBottomLeft = A::akLeft | A::akBottom;
constexpr int kBottomRight = A::akRight | A::akBottom;
constexpr int kBottomStretched = A::akLeft | A::akRight | A::akBottom;

// Shared by both time labels, which start at "00:00:00" and are centred in their 44-pixel slot.
QLabel* TimeLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("00:00:00"), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    // Eight characters in 44 pixels: a narrow face where Tahoma is missing.
    QFont font = label->font();
    font.setStretch(QFont::SemiCondensed);
    label->setFont(font);
    return label;
}

} // namespace

TControlPanel::TControlPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("sPanel1"));
    auto* layout = new TAnchorLayout(this, {kDesignedWidth, kFullHeight});

    sPanel4 = new TInfoPanel(this);
    // Anchored to the top, left and right, so it widens with the window. It is the one child the
    // compact layout hides.
    layout->Add(sPanel4, {5, 6, 452, 85}, A::akLeft | A::akTop | A::akRight);

    Bevel = new QFrame(this);
    Bevel->setObjectName(QStringLiteral("Bevel"));
    layout->Add(Bevel, {0, 97, kDesignedWidth, 2}, kBottomStretched);

    TrackBar = new TGaugeBar(this);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setEnabled(false);
    layout->Add(TrackBar, {3, 105, 362, 10}, kBottomStretched);

    sbVolume = new TPictureButton(QStringLiteral("sbVolume"), TPicture::VolumeHigh, this);
    layout->Add(sbVolume, {368, 102, 18, 18}, kBottomRight);
    SoundLevel = new TGaugeBar(this);
    SoundLevel->setObjectName(QStringLiteral("SoundLevel"));
    layout->Add(SoundLevel, {387, 107, 72, 7}, kBottomRight);

    sPanel3 = new QFrame(this);
    sPanel3->setObjectName(QStringLiteral("sPanel3"));
    layout->Add(sPanel3, {3, 118, 114, 32}, kBottomLeft);
    BuildPeakMeters();

    sPanel2 = new QFrame(this);
    sPanel2->setObjectName(QStringLiteral("sPanel2"));
    // The transport row keeps to the middle of a wider window.
    layout->Add(sPanel2, {117, 118, 230, 32}, A::akBottom);
    BuildTransportRow();

    // Each entry holds the address of the member to fill, so one loop can create and store all six
    // tool buttons.
    const struct {
        TPictureButton** button;
        const char* name;
        TPicture picture;
    } tools[] = {
        {&sbAudioMixer, "sbAudioMixer", TPicture::AudioMixer}, {&sbpBoost, "sbpBoost", TPicture::BoostOff},
        {&sbpEQ, "sbpEQ", TPicture::Equalizer},                 {&sbColorControl, "sbColorControl", TPicture::ColorControl},
        {&sbpRepeat, "sbpRepeat", TPicture::RepeatOff},         {&sbPlaylist, "sbPlaylist", TPicture::Playlist},
    };
    // The buttons are 18 wide and placed edge to edge at x = 350, 368, 386, 404, 422 and 440. The
    // last one ends at 458, inside the designed width of 462.
    int x = 350;
    for (const auto& tool : tools) {
        *tool.button = new TPictureButton(QString::fromLatin1(tool.name), tool.picture, this);
        layout->Add(*tool.button, {x, 125, 18, 18}, kBottomRight);
        x += 18;
    }
    // Among the tool buttons, only the mixer starts disabled.
    sbAudioMixer->setEnabled(false);

    // fFull is already false, but this call is still needed to hide the information panel and fix
    // the height at 54.
    SetFullLayout(false);
}

void TControlPanel::BuildTransportRow()
{
    // The row has its own 230 × 32 layout, so the rectangles below are relative to sPanel2, not
    // the panel.
    auto* row = new TAnchorLayout(sPanel2, {230, 32});
    lbTime = TimeLabel(QStringLiteral("lbTime"), sPanel2);
    row->Add(lbTime, {1, 9, 44, 13});
    sbStop = new TPictureButton(QStringLiteral("sbStop"), TPicture::Stop, sPanel2);
    row->Add(sbStop, {50, 5, 22, 22});
    sbPrev = new TPictureButton(QStringLiteral("sbPrev"), TPicture::Previous, sPanel2);
    row->Add(sbPrev, {74, 5, 22, 22});
    sbPlay = new TPictureButton(QStringLiteral("sbPlay"), TPicture::Play, sPanel2);
    // Play is the one larger button: 30 × 30 with an 18-pixel icon. The other transport buttons
    // are 22 × 22 and get 16-pixel icons below.
    sbPlay->setIconSize({18, 18});
    row->Add(sbPlay, {98, 1, 30, 30});
    sbNext = new TPictureButton(QStringLiteral("sbNext"), TPicture::Next, sPanel2);
    row->Add(sbNext, {130, 5, 22, 22});
    sbRec = new TPictureButton(QStringLiteral("sbRec"), TPicture::Record, sPanel2);
    sbRec->setCheckable(true);
    row->Add(sbRec, {158, 5, 22, 22});
    lbTimeStop = TimeLabel(QStringLiteral("lbTimeStop"), sPanel2);
    row->Add(lbTimeStop, {185, 9, 44, 13});
    for (TPictureButton* b : {sbStop, sbPrev, sbNext, sbRec}) b->setIconSize({16, 16});
    // Nothing is open at start: only recording can begin.
    for (TPictureButton* b : {sbStop, sbPrev, sbPlay, sbNext}) b->setEnabled(false);
}

void TControlPanel::BuildPeakMeters()
{
    pbPeakMeter = new TPeakMeterBar(sPanel3);
    pbPeakMeter->setObjectName(QStringLiteral("pbPeakMeter"));
    pbPeakMeterCap = new TPeakMeterBar(sPanel3);
    pbPeakMeterCap->setObjectName(QStringLiteral("pbPeakMeterCap"));
    // The recording meter keeps a fixed place on the right half, from x 57 to 112.
    pbPeakMeterCap->setGeometry(57, 7, 55, kMeterHeight);
    // pbPeakMeter gets its geometry only through this call, so the call must come after both
    // meters exist. It starts in the heard-recording mode.
    SetPeakMeterMode(true);
}

void TControlPanel::SetPeakMeterMode(bool recordWhatIsHeard)
{
    // At 111 wide the playback meter spans x 1 to 112 and covers the space of the hidden recording
    // meter. At 55 it ends at 56, one pixel short of that meter's left edge at 57.
    pbPeakMeter->setGeometry(1, 7, recordWhatIsHeard ? 111 : 55, kMeterHeight);
    pbPeakMeterCap->setVisible(!recordWhatIsHeard);
}

void TControlPanel::SetFullLayout(bool full)
{
    fFull = full;
    sPanel4->setVisible(full);
    setFixedHeight(full ? kFullHeight : kCompactHeight);
}

void TControlPanel::ApplySkin(const TSkin& skin)
{
    pbPeakMeter->SetBackgroundColor(skin.meterBackground);
    pbPeakMeterCap->SetBackgroundColor(skin.meterBackground);
    // darker(170) divides the brightness by 1.7 and darker(118) by 1.18, so the groove contrasts
    // more on dark skins.
    const QColor groove = skin.dark ? skin.meterBackground.darker(170) : skin.meterBackground.darker(118);
    TrackBar->SetColors(groove, skin.accent);
    SoundLevel->SetColors(groove, skin.accent);
    // findChildren searches recursively by default, so this also reaches the buttons inside
    // sPanel2 and the information panel, including sbOnAir. That is why the next line must come
    // after this loop.
    for (auto* button : findChildren<TPictureButton*>()) button->SetDarkSkin(skin.dark);
    // The on-air button sits on the black information panel whatever the skin.
    sPanel4->sbOnAir->SetDarkSkin(true);
}

void TControlPanel::Retranslate()
{
    sbStop->setToolTip(tr("Stop"));
    sbPrev->setToolTip(tr("Previous"));
    sbPlay->setToolTip(tr("Play/Pause"));
    sbNext->setToolTip(tr("Next"));
    // A language change while recording keeps the hint of the pressed button.
    if (sbRec->isChecked()) sbRec->setToolTip(NamedText("SStopRecord"));
    else sbRec->setToolTip(NamedText("SStartRecord"));
    // The volume button's hint stays "Mute".
    sbVolume->setToolTip(tr("Mute"));
    sbpEQ->setToolTip(tr("Equalizer"));
    sbColorControl->setToolTip(tr("Color Control"));
    sbPlaylist->setToolTip(tr("Playlist"));
    // The meters' hints name the right click that TDeviceMenus handles.
    pbPeakMeter->setToolTip(tr("Right click to set default sound playback device"));
    pbPeakMeterCap->setToolTip(tr("Right click to set default sound recording device"));
    // The gauges have no hint; screen readers still need to tell them apart.
    TrackBar->setAccessibleName(tr("Position"));
    SoundLevel->setAccessibleName(tr("Volume"));
    // The information panel translates its own widgets.
    sPanel4->Retranslate();
}
