#pragma once

#include <QImage>

namespace nimbrel::ImageBlur {

// Reading of a "radius" of blur or shadow as a Gaussian: its standard deviation is half
// the radius (as in CSS).
double sigmaForRadius(double radius);

// Blurs a premultiplied image in place with three box passes (close to a Gaussian of
// standard deviation `sigma` pixels). Edges count as transparent.
void blur(QImage& image, double sigma);

} // namespace nimbrel::ImageBlur
