/*
 * Holds the fixed table of skins as compile-time rows of packed RGB values and converts them on
 * demand. SkinNames lists the row names in table order. FindSkin matches a name exactly and builds
 * a TSkin from that row. A zero value in a row becomes an invalid QColor, which is how a skin
 * leaves its list colours to the desktop.
 */
#include "app/skin_table.h"

#include <array>

namespace {

struct TSkinRow {
    const char* name;
    QRgb meterBackground;
    QRgb timeLabels;
    bool dark;
    QRgb listBackground; // 0: the desktop's window colours
    QRgb listText;
    QRgb accent;
};

// Zero cannot collide with a colour in the table, because Rgb always sets the top byte to 0xff.
constexpr QRgb kDesktop = 0;
// Packs 0xAARRGGBB with alpha fixed at 255, e.g. Rgb(54, 65, 75) is 0xff36414b. The arguments are
// expected to be 0..255; larger ones would spill into the neighbouring channel.
constexpr QRgb Rgb(int r, int g, int b) { return 0xff000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b); }

constexpr QRgb kDarkInk = Rgb(54, 65, 75);
constexpr QRgb kLightInk = Rgb(195, 195, 195);
// These names let the rows read light/dark instead of false/true.
constexpr bool light = false;
constexpr bool dark = true;

// In the main window's order.
constexpr std::array<TSkinRow, 17> kSkins{{
    {"Air", Rgb(231, 241, 254), kDarkInk, light, kDesktop, kDesktop, Rgb(47, 128, 237)},
    {"AlterMetro", Rgb(246, 251, 253), kDarkInk, light, Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(0, 120, 215)},
    {"Android OS", Rgb(82, 83, 82), kLightInk, dark, Rgb(240, 240, 240), Rgb(0, 0, 0), Rgb(51, 181, 229)},
    {"Cold", Rgb(59, 59, 59), kLightInk, dark, Rgb(0, 0, 0), Rgb(192, 192, 192), Rgb(110, 165, 210)},
    {"Flatline", Rgb(212, 212, 205), kDarkInk, light, kDesktop, kDesktop, Rgb(214, 112, 38)},
    {"iOS dark", Rgb(155, 162, 173), kDarkInk, light, kDesktop, kDesktop, Rgb(0, 102, 214)},
    {"iOS4", Rgb(205, 209, 213), kDarkInk, light, kDesktop, kDesktop, Rgb(52, 112, 210)},
    {"Lucky", Rgb(231, 231, 231), kDarkInk, light, kDesktop, kDesktop, Rgb(67, 160, 71)},
    {"MetroUI", Rgb(255, 255, 255), kDarkInk, light, kDesktop, kDesktop, Rgb(0, 114, 198)},
    {"Subway", Rgb(105, 105, 105), kLightInk, dark, Rgb(228, 228, 228), Rgb(35, 35, 35), Rgb(0, 171, 169)},
    {"Toxic", Rgb(194, 199, 207), kDarkInk, light, kDesktop, kDesktop, Rgb(104, 168, 26)},
    {"TV-b", Rgb(47, 47, 47), kLightInk, dark, Rgb(26, 26, 26), Rgb(157, 157, 157), Rgb(204, 64, 56)},
    {"WEB2", Rgb(232, 240, 246), kDarkInk, light, kDesktop, kDesktop, Rgb(62, 136, 205)},
    {"Windows 8", Rgb(240, 240, 240), kDarkInk, light, kDesktop, kDesktop, Rgb(0, 120, 215)},
    {"WMP 2008", Rgb(26, 29, 36), kLightInk, dark, Rgb(237, 242, 249), Rgb(0, 0, 0), Rgb(69, 197, 229)},
    {"FM", Rgb(54, 54, 54), kLightInk, dark, Rgb(51, 51, 51), Rgb(195, 195, 195), Rgb(224, 168, 48)},
    {"DarkMetro", Rgb(52, 52, 52), kLightInk, dark, Rgb(198, 221, 231), Rgb(0, 0, 0), Rgb(0, 153, 204)},
}};

// Maps the kDesktop marker to an invalid QColor, which SkinStyleSheet's isValid check then skips.
QColor ColorOf(QRgb rgb) { return rgb == kDesktop ? QColor() : QColor::fromRgb(rgb); }

} // namespace

QStringList SkinNames()
{
    QStringList names;
    for (const TSkinRow& row : kSkins) names.push_back(QString::fromLatin1(row.name));
    return names;
}

std::optional<TSkin> FindSkin(const QString& name)
{
    // Linear search in table order that returns the first row whose name matches with exact case.
    // The returned skin carries the caller's string, which equals the row's name.
    for (const TSkinRow& row : kSkins)
        if (name == QLatin1String(row.name))
            return TSkin{name, ColorOf(row.meterBackground), ColorOf(row.timeLabels), row.dark, ColorOf(row.listBackground),
                         ColorOf(row.listText), ColorOf(row.accent)};
    return std::nullopt;
}
