#pragma once

#include "app/Settings/Values/WaterValues.h"

#include <QColor>
#include <QString>

namespace nimbrel {

// The bright colour of a water theme: the drop icon, the compact water view and the plus
// button are drawn in it. sRGB, opaque.
QColor waterAccent(WaterTheme theme);
// The theme's dark partner (the lower end of its swatch).
QColor waterDeep(WaterTheme theme);
// The text key of the theme's name ("water.themeOcean", …).
QString waterThemeNameKey(WaterTheme theme);

} // namespace nimbrel
