#pragma once

#include <QColor>
#include <QImage>

namespace nimbrel {

// The exact mean colour of the image's pixels, lifted so that its brightest channel is at
// least 0.4 (black stays black). White for a null image.
QColor averageColor(const QImage& image);

} // namespace nimbrel
