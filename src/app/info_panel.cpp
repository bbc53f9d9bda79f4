/*
 * Builds the information panel: a scrolling marquee, the visualisation, the cover image, two time
 * LEDs, a hidden on-air button and a hidden "R" label. Each widget gets a rectangle in a fixed
 * 452×85 design and is placed by an anchor layout. The widgets are public members, so other code
 * drives them directly. `Retranslate` sets the texts that depend on the language and must be
 * called for them to appear, since the constructor does not call it.
 */
#include "app/info_panel.h"

#include "app/anchor_layout.h"
#include "app/led_label.h"
#include "app/marquee.h"
#include "app/picture_button.h"
#include "app/visual_box.h"

#include <QLabel>

namespace {
// The size that all the rectangles below are given in.
constexpr QSize kDesigned(452, 85);
const QColor kLedBlue(69, 197, 229);
} // namespace

TInfoPanel::TInfoPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("sPanel4"));
    // The layout is parented to the panel; each `Add` takes the design rectangle as x, y, width,
    // height, plus anchor edges.
    auto* layout = new TAnchorLayout(this, kDesigned);
    using A = TAnchorLayout;

    mMarquee = new TMarquee(this);
    mMarquee->setObjectName(QStringLiteral("mMarquee"));
    QFont marqueeFont(QStringLiteral("Segoe UI"));
    marqueeFont.setBold(true);
    marqueeFont.setPointSize(8);
    mMarquee->setFont(marqueeFont);
    // The marquee's text colour comes from the palette's `WindowText` role; `SetColor` gives the
    // black behind it.
    QPalette text = mMarquee->palette();
    text.setColor(QPalette::WindowText, kLedBlue);
    mMarquee->setPalette(text);
    mMarquee->SetColor(Qt::black);
    mMarquee->SetBorderStyle(TMarquee::TBorderStyle::bsNone);
    mMarquee->SetAutoCenter(true);
    mMarquee->SetAutoSizeHeight(true);
    mMarquee->SetNewControlCode(QChar(u' '));
    mMarquee->SetScrollAmount(1);
    mMarquee->SetScrollDelay(50);
    mMarquee->SetScrollStyle(TScrollStyle::ssBounce);
    mMarquee->SetStripControlCodes(true);
    mMarquee->setCursor(Qt::PointingHandCursor);
    // Anchored left, top and right, the marquee is the one widget that spans the width.
    layout->Add(mMarquee, {20, 1, 412, 15}, A::akLeft | A::akTop | A::akRight);

    pbVisual = new TVisualBox(this);
    layout->Add(pbVisual, {3, 18, 273, 64});

    ImageCover = new QLabel(this);
    ImageCover->setObjectName(QStringLiteral("ImageCover"));
    ImageCover->setScaledContents(true);
    ImageCover->setAlignment(Qt::AlignCenter);
    layout->Add(ImageCover, {279, 18, 64, 64}, A::akTop | A::akRight);

    lbTimeCurrLed = new TLedLabel(this);
    lbTimeCurrLed->setObjectName(QStringLiteral("lbTimeCurrLed"));
    layout->Add(lbTimeCurrLed, {357, 26, 82, 22}, A::akTop | A::akRight);
    lbTimeStopLed = new TLedLabel(this);
    lbTimeStopLed->setObjectName(QStringLiteral("lbTimeStopLed"));
    layout->Add(lbTimeStopLed, {361, 54, 72, 20}, A::akTop | A::akRight);

    // Starts hidden, as does the record label below.
    sbOnAir = new TPictureButton(QStringLiteral("sbOnAir"), TPicture::OnAir, this);
    sbOnAir->hide();
    layout->Add(sbOnAir, {434, 0, 18, 18}, A::akTop | A::akRight);

    lbRec = new QLabel(QStringLiteral("R"), this);
    lbRec->setObjectName(QStringLiteral("lbRec"));
    lbRec->setStyleSheet(QStringLiteral("color: rgb(255, 48, 48); font-weight: bold;"));
    lbRec->hide();
    layout->Add(lbRec, {441, 61, 7, 13}, A::akTop | A::akRight);
}

// Tooltip and accessible name only; the other widgets carry no translated text here.
void TInfoPanel::Retranslate()
{
    sbOnAir->setToolTip(tr("File Information"));
    ImageCover->setAccessibleName(tr("Cover"));
}
