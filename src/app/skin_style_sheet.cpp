/*
 * Turns a TSkin into the application's QPalette and Qt style sheet and installs both. SkinPalette
 * derives window, base, text and disabled colours from the meter background and the dark flag.
 * SkinStyleSheet derives gradient stops, edges and menu colours from the same inputs and fills
 * them into one template. ApplySkinToApplication builds both and sets each only when it differs
 * from what the application already holds. Every colour reaches the sheet through Css.
 */
#include "app/skin_style_sheet.h"

#include "app/skin_table.h"

#include <QApplication>

namespace {

// Opaque colours are written as #rrggbb and all others as rgba() with alpha as a 0..255 integer,
// e.g. accent (0, 120, 215) at alpha 45 gives "rgba(0, 120, 215, 45)".
QString Css(const QColor& color)
{
    return color.alpha() == 255 ? color.name(QColor::HexRgb)
                                : QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// `share` of b mixed into a.
QColor Mix(const QColor& a, const QColor& b, qreal share)
{
    // Interpolates each channel linearly: share 0 gives a, share 1 gives b, and a red of 100 mixed
    // with 200 at 0.12 gives 112. The result is always opaque, whatever the alphas of a and b.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * share, a.greenF() + (b.greenF() - a.greenF()) * share,
                            a.blueF() + (b.blueF() - a.blueF()) * share);
}

// The colour arrives by value, so the caller's colour keeps its alpha.
QColor WithAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

} // namespace

QPalette SkinPalette(const TSkin& skin)
{
    const QColor window = skin.meterBackground;
    const QColor text = skin.dark ? QColor(226, 228, 232) : QColor(30, 34, 38);
    const QColor base = skin.dark ? window.darker(135) : QColor(255, 255, 255);
    // The two-colour constructor takes the button colour first and derives the remaining roles.
    // Dark skins lift buttons 25% above the window; light skins use the window colour for both.
    QPalette palette(skin.dark ? window.lighter(125) : window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, skin.dark ? base.lighter(115) : window);
    palette.setColor(QPalette::Highlight, skin.accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, skin.accent);
    palette.setColor(QPalette::ToolTipBase, skin.dark ? window.lighter(125) : QColor(252, 252, 252));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, WithAlpha(text, 120));
    // Disabled text uses the skin's own text colour made translucent, so greyed-out labels follow
    // the skin rather than the style's defaults.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, WithAlpha(text, 110));
    return palette;
}

QString SkinStyleSheet(const TSkin& skin)
{
    const QColor panel = skin.meterBackground;
    const QColor text = skin.timeLabels;
    // Dark skins shade upwards into light, light skins keep a soft sheen at the top.
    const QColor panelTop = skin.dark ? Mix(panel.lighter(150), skin.accent, 0.12) : panel.lighter(104);
    const QColor panelBottom = skin.dark ? panel.darker(115) : panel.darker(106);
    const QColor edgeDark = skin.dark ? panel.darker(180) : panel.darker(125);
    const QColor edgeLight = skin.dark ? panel.lighter(185) : panel.lighter(110);
    const QColor menuBack = skin.dark ? panel.lighter(125) : QColor(252, 252, 252);
    const QColor menuText = skin.dark ? QColor(226, 228, 232) : QColor(30, 34, 38);
    const QColor listBack = skin.listBackground;
    const QColor listText = skin.listText;

    // The multi-string arg overload takes at most nine values. The first call fills %1–%9. The
    // second fills the lowest placeholders still left, %10–%14, in order. Placeholders used twice,
    // such as %5 for every edge, take the same value each time.
    QString sheet = QStringLiteral(R"(
TOndarixForm { background-color: %1; }
#sPanel1 { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, stop:1 %4); border-top: 1px solid %5; }
#sPanel2, #sPanel3 { background: transparent; }
#sPanel4 { background-color: black; border: 1px solid %5; border-radius: 3px; }
#Bevel { border-top: 1px solid %5; border-bottom: 1px solid %6; background: transparent; }
#lbTime, #lbTimeStop { color: %2; background: transparent; }
#sPanel1 QToolButton { background: transparent; border: 1px solid transparent; border-radius: 3px; padding: 0px; }
#sPanel1 QToolButton:hover { background-color: %7; border-color: %8; }
#sPanel1 QToolButton:pressed, #sPanel1 QToolButton:checked { background-color: %8; }
#sPanel1 QToolButton#sbPlay { border-radius: 15px; border: 1px solid %5;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %9, stop:1 %4); }
#sPanel1 QToolButton#sbPlay:hover { border-color: %10; }
#sPanel4 QToolButton { background: transparent; border: none; }
#sbMainMenu { background-color: rgba(0, 0, 0, 90); border: 1px solid rgba(255, 255, 255, 40); border-radius: 3px; }
#sbMainMenu:hover { background-color: %8; }
QMenu { background-color: %11; color: %12; border: 1px solid %5; padding: 3px 0px; }
QMenu::item { padding: 3px 22px 3px 24px; background: transparent; }
QMenu::item:selected { background-color: %10; color: white; }
QMenu::item:disabled { color: %13; }
QMenu::separator { height: 1px; background: %14; margin: 3px 6px; }
QMenu::indicator { width: 12px; height: 12px; left: 6px; }
QToolTip { background-color: %11; color: %12; border: 1px solid %5; padding: 2px; }
)")
                        .arg(Css(panel), Css(text), Css(panelTop), Css(panelBottom), Css(edgeDark), Css(edgeLight),
                             Css(WithAlpha(skin.accent, 45)), Css(WithAlpha(skin.accent, 110)), Css(panelTop.lighter(108)))
                        .arg(Css(skin.accent), Css(menuBack), Css(menuText), Css(WithAlpha(menuText, 110)), Css(WithAlpha(menuText, 50)));
    // Lists of the secondary windows; without colours of their own they keep the desktop's.
    if (listBack.isValid())
        sheet += QStringLiteral("QListView, QTreeView, QTableView { background-color: %1; color: %2; }\n").arg(Css(listBack), Css(listText));
    return sheet;
}

void ApplySkinToApplication(const TSkin& skin)
{
    const QPalette palette = SkinPalette(skin);
    if (QApplication::palette() != palette) QApplication::setPalette(palette);
    const QString sheet = SkinStyleSheet(skin);
    if (qApp->styleSheet() != sheet) qApp->setStyleSheet(sheet);
}
