#pragma once

#include "app/Water/WaterValues.h"

#include <QColor>

namespace nimbrel {

// The bright colour of a water theme: the drop icon, the compact water view and the plus
// button are drawn in it. sRGB, opaque.
QColor waterAccent(WaterTheme theme);

} // namespace nimbrel
