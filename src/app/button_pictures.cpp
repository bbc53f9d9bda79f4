/*
 * Draws the player's button icons as vector paths. PictureIcon wraps a picture and a skin in an
 * icon engine. On each paint, the engine maps a 16 by 16 grid onto the requested rectangle and
 * picks an ink from the skin and the icon mode, and Draw fills and strokes that picture's shapes.
 * State colours (record red, repeat blue or cyan, boost amber, on-air cyan) are fixed and ignore
 * the mode's ink. Pixmaps of any size are rendered on demand from the same paths.
 */
#include "app/button_pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Pictures are drawn on a 16 × 16 grid and scaled to the requested size.
constexpr qreal kGrid = 16.0;

// Ink for light and dark skins; the dark skin's ink is light so pictures stay visible on a dark
// background.
const QColor kLightSkinInk(54, 65, 75);
const QColor kDarkSkinInk(214, 219, 226);
const QColor kRecordRed(222, 52, 52);
const QColor kActiveBlue(0, 132, 231);
const QColor kActiveCyan(69, 197, 229);
const QColor kBoostAmber(245, 160, 35);

// Binds a painter to the ink of one paint call, so the drawing code can fill or stroke in that ink
// without passing it. Strokes use round caps and joins, 1.4 grid units wide by default.
class TPainterPicture {
public:
    TPainterPicture(QPainter& painter, const QColor& ink) : p(painter), fInk(ink) {}

    void Fill(const QPainterPath& path, const QColor& color) { p.fillPath(path, color); }
    void Fill(const QPainterPath& path) { Fill(path, fInk); }
    void Stroke(const QPainterPath& path, const QColor& color, qreal width = 1.4)
    {
        p.strokePath(path, QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    void Stroke(const QPainterPath& path, qreal width = 1.4) { Stroke(path, fInk, width); }
    const QColor& Ink() const { return fInk; }

private:
    QPainter& p;
    QColor fInk;
};

// Closing the path means a stroked polygon also draws its edge back to the first point.
QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// Corners are rounded by 0.6 grid units unless a radius is given.
QPainterPath Rect(qreal x, qreal y, qreal w, qreal h, qreal radius = 0.6)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

QPainterPath Circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath Line(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// Angles are in degrees counter-clockwise from three o'clock. arcMoveTo starts the path on the
// circle, so no line is drawn in from the origin.
QPainterPath Arc(QPointF centre, qreal radius, qreal startDeg, qreal spanDeg)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.arcMoveTo(box, startDeg);
    path.arcTo(box, startDeg, spanDeg);
    return path;
}

// Box and cone end at x 8, leaving the right half of the grid for sound waves or the mute cross.
void DrawSpeaker(TPainterPicture& d) { d.Fill(Polygon({{2, 6}, {4.6, 6}, {8, 3}, {8, 13}, {4.6, 10}, {2, 10}})); }

// A loop of two arrows, the repeat sign.
void DrawLoop(TPainterPicture& d, const QColor& color)
{
    QPainterPath loop;
    loop.moveTo(4, 10.5);
    loop.lineTo(3.2, 10.5);
    // The left end turns from the bottom run at y 10.5 up to the top run at y 5 along a half
    // ellipse; the span is negative, so it sweeps through the left side.
    loop.arcTo(QRectF(1.5, 5, 3.5, 5.5), 270, -180);
    loop.lineTo(11.5, 5);
    d.Stroke(loop, color);
    QPainterPath back;
    back.moveTo(12, 5);
    back.lineTo(12.8, 5);
    // Mirrors the left end: from the top run down the right side, then back leftwards along y
    // 10.5.
    back.arcTo(QRectF(11, 5, 3.5, 5.5), 90, -180);
    back.lineTo(4.5, 10.5);
    d.Stroke(back, color);
    // Arrowheads at the ends of the runs: pointing right at (13, 5), pointing left at (3, 10.5).
    d.Fill(Polygon({{10.2, 2.9}, {13, 5}, {10.2, 7.1}}), color);
    d.Fill(Polygon({{5.8, 8.4}, {3, 10.5}, {5.8, 12.6}}), color);
}

void Draw(TPicture picture, TPainterPicture& d, bool darkSkin)
{
    const QColor& ink = d.Ink();
    // Active repeat is cyan on the dark skin and blue on the light one.
    const QColor cyanOrBlue = darkSkin ? kActiveCyan : kActiveBlue;
    switch (picture) {
    case TPicture::Play:
        d.Fill(Polygon({{5, 3}, {13.2, 8}, {5, 13}}));
        break;
    case TPicture::Pause:
        d.Fill(Rect(4.2, 3.2, 2.8, 9.6));
        d.Fill(Rect(9, 3.2, 2.8, 9.6));
        break;
    case TPicture::Stop:
        d.Fill(Rect(4, 4, 8, 8, 1));
        break;
    case TPicture::Previous:
        d.Fill(Rect(3.2, 4, 1.8, 8, 0.4));
        d.Fill(Polygon({{12.8, 4}, {5.8, 8}, {12.8, 12}}));
        break;
    case TPicture::Next:
        d.Fill(Rect(11, 4, 1.8, 8, 0.4));
        d.Fill(Polygon({{3.2, 4}, {10.2, 8}, {3.2, 12}}));
        break;
    case TPicture::Record:
        // Unlit record is a darkened red, divided by 1.3 on the dark skin and by 1.15 on the light
        // one.
        d.Fill(Circle({8, 8}, 4.2), kRecordRed.darker(darkSkin ? 130 : 115));
        break;
    case TPicture::RecordLit:
        // Lit record adds a translucent halo of radius 5.6 (alpha 70 of 255) under a brighter disc
        // of radius 4.2.
        d.Fill(Circle({8, 8}, 5.6), QColor(255, 60, 60, 70));
        d.Fill(Circle({8, 8}, 4.2), QColor(255, 48, 48));
        break;
    case TPicture::VolumeHigh:
        DrawSpeaker(d);
        // Waves are centred on the speaker's tip and point right, spanning 100 and 110 degrees.
        d.Stroke(Arc({8, 8}, 3, -50, 100), 1.3);
        d.Stroke(Arc({8, 8}, 5.6, -55, 110), 1.3);
        break;
    case TPicture::VolumeLow:
        DrawSpeaker(d);
        d.Stroke(Arc({8, 8}, 3, -50, 100), 1.3);
        break;
    case TPicture::Muted:
        DrawSpeaker(d);
        // A red cross drawn right of the speaker, from x 10 to 14.
        d.Stroke(Line({10, 6}, {14, 10}), kRecordRed, 1.4);
        d.Stroke(Line({14, 6}, {10, 10}), kRecordRed, 1.4);
        break;
    case TPicture::BoostOff:
    case TPicture::BoostOn: {
        const QPainterPath bolt = Polygon({{9.5, 1.5}, {3.5, 9}, {7.6, 9}, {6.5, 14.5}, {12.5, 7}, {8.4, 7}});
        // BoostOff outlines the bolt in the ink; BoostOn fills it amber.
        if (picture == TPicture::BoostOn) d.Fill(bolt, kBoostAmber);
        else d.Stroke(bolt, 1.1);
        break;
    }
    case TPicture::Equalizer:
        // Three vertical sliders, each given as a pair of its x position and the height of its
        // knob.
        for (const auto& [x, knob] : {std::pair{3.5, 10.0}, {8.0, 5.5}, {12.5, 8.5}}) {
            d.Stroke(Line({x, 2.5}, {x, 13.5}), 1.0);
            d.Fill(Rect(x - 1.9, knob - 1.1, 3.8, 2.2, 0.5));
        }
        break;
    case TPicture::AudioMixer:
        // Three horizontal sliders, each given as a pair of its y position and the x of its knob.
        for (const auto& [y, knob] : {std::pair{4.0, 10.5}, {8.0, 5.0}, {12.0, 8.5}}) {
            d.Stroke(Line({2.5, y}, {13.5, y}), 1.0);
            d.Fill(Circle({knob, y}, 1.7));
        }
        break;
    case TPicture::ColorControl: {
        d.Stroke(Circle({8, 8}, 5.5), 1.3);
        QPainterPath half;
        half.moveTo(8, 2.5);
        // Fills the left half of the ring: from the top, 180 degrees counter-clockwise to the
        // bottom, then closed straight up the centre.
        half.arcTo(QRectF(2.5, 2.5, 11, 11), 90, 180);
        half.closeSubpath();
        d.Fill(half);
        break;
    }
    case TPicture::RepeatOff: {
        QColor faded = ink;
        // Off is the ink at 45% opacity, unlike the state colour used for active repeat.
        faded.setAlphaF(0.45);
        DrawLoop(d, faded);
        break;
    }
    case TPicture::RepeatFile:
        DrawLoop(d, cyanOrBlue);
        // A short upright bar inside the loop is what tells file repeat from playlist repeat.
        d.Fill(Rect(7.3, 6.6, 1.5, 3.4, 0.2), cyanOrBlue);
        break;
    case TPicture::RepeatPlaylist:
        DrawLoop(d, cyanOrBlue);
        break;
    case TPicture::Playlist:
        for (qreal y : {3.5, 7.0, 10.5}) d.Stroke(Line({2.5, y}, {9.5, y}), 1.4);
        d.Fill(Polygon({{11, 8.8}, {14.5, 11}, {11, 13.2}}));
        break;
    case TPicture::OnAir:
        // A cyan dot with two arcs on each side, radii 4 and 6.6, in the same cyan on both skins.
        d.Fill(Circle({8, 8}, 1.8), kActiveCyan);
        d.Stroke(Arc({8, 8}, 4, 135, 90), kActiveCyan, 1.3);
        d.Stroke(Arc({8, 8}, 4, -45, 90), kActiveCyan, 1.3);
        d.Stroke(Arc({8, 8}, 6.6, 140, 80), kActiveCyan, 1.3);
        d.Stroke(Arc({8, 8}, 6.6, -40, 80), kActiveCyan, 1.3);
        break;
    case TPicture::MainMenu:
        for (qreal y : {4.0, 8.0, 12.0}) d.Stroke(Line({3, y}, {13, y}), 1.5);
        break;
    }
}

class TPictureEngine : public QIconEngine {
public:
    TPictureEngine(TPicture picture, bool darkSkin) : fPicture(picture), fDarkSkin(darkSkin) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The Active mode lightens the ink by 20% on the dark skin and darkens it (factor 1.4) on
        // the light skin.
        QColor ink = fDarkSkin ? kDarkSkinInk : kLightSkinInk;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Disabled sets 35% opacity for everything drawn, state colours included.
        if (mode == QIcon::Disabled) painter->setOpacity(0.35);
        if (mode == QIcon::Active) ink = fDarkSkin ? ink.lighter(120) : ink.darker(140);
        // Keep the grid square and centred in the rectangle.
        const qreal side = qMin(rect.width(), rect.height());
        // Example: a 24 by 16 rectangle gives side 16, a shift of 4 to the right and scale 1; a 32
        // by 32 rectangle gives scale 2.
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / kGrid, side / kGrid);
        TPainterPicture picture(*painter, ink);
        Draw(fPicture, picture, fDarkSkin);
        // save and restore keep the transform, opacity and antialiasing from leaking into the
        // caller's painter.
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Starts transparent, so the parts outside the shapes show what lies behind the button.
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // Picture and skin are the engine's whole state, so a copy of them is a full clone.
    QIconEngine* clone() const override { return new TPictureEngine(fPicture, fDarkSkin); }

private:
    TPicture fPicture;
    bool fDarkSkin;
};

} // namespace

// The QIcon takes ownership of the engine.
QIcon PictureIcon(TPicture picture, bool darkSkin) { return QIcon(new TPictureEngine(picture, darkSkin)); }
