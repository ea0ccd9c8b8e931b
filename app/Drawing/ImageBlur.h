#pragma once

#include <QColor>
#include <QImage>

#include <array>

namespace nimbrel::ImageBlur {

// Reading of a "radius" of blur or shadow as a Gaussian: its standard deviation is half
// the radius (as in CSS).
double sigmaForRadius(double radius);

// Widths (odd) of the three box passes whose sum approximates a Gaussian of `sigma`.
std::array<int, 3> boxWidths(double sigma);

// Blurs an image in place with three box passes (close to a Gaussian of standard deviation
// `sigma` pixels). Edges count as transparent. An alpha mask (Format_Alpha8) stays one and
// costs a quarter of a colour image; anything else is blurred as premultiplied ARGB.
void blur(QImage& image, double sigma);

// A premultiplied image of `color` whose alpha is scaled by the alpha mask's (a shadow
// from its blurred mask); null unless `mask` is Format_Alpha8.
QImage tinted(const QImage& mask, const QColor& color);

} // namespace nimbrel::ImageBlur
