/*
 * Looks up a theme's two colours and its name key in one static table, which keeps the three
 * values of a theme together in one row.
 */
#include "app/Water/WaterTheme.h"

namespace nimbrel {

namespace {

struct ThemeRow {
    float accent[3];
    float deep[3];
    const char* nameKey;
};

// The enum's numeric value is the row index, so rows must stay in the enum's order. A value
// outside the table, even a negative one made huge by the cast, gets the first row.
const ThemeRow& row(WaterTheme theme) {
    static const ThemeRow rows[] = {
        {{0.30f, 0.74f, 1.00f}, {0.06f, 0.34f, 0.70f}, "water.themeOcean"},
        {{0.16f, 0.82f, 0.78f}, {0.03f, 0.42f, 0.46f}, "water.themeAqua"},
        {{0.32f, 0.85f, 0.55f}, {0.05f, 0.45f, 0.30f}, "water.themeMint"},
        {{1.00f, 0.58f, 0.30f}, {0.80f, 0.18f, 0.28f}, "water.themeSunset"},
        {{0.66f, 0.46f, 1.00f}, {0.34f, 0.16f, 0.66f}, "water.themeGrape"},
        {{1.00f, 0.45f, 0.66f}, {0.74f, 0.15f, 0.40f}, "water.themeRose"},
    };
    const auto i = static_cast<std::size_t>(theme);
    return i < std::size(rows) ? rows[i] : rows[0];
}

} // namespace

QColor waterAccent(WaterTheme theme) {
    const auto& c = row(theme).accent;
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

QColor waterDeep(WaterTheme theme) {
    const auto& c = row(theme).deep;
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

QString waterThemeNameKey(WaterTheme theme) {
    return QString::fromLatin1(row(theme).nameKey);
}

} // namespace nimbrel
