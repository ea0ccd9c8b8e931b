#pragma once

#include <QColor>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace nimbrel::SkyMath {

// The skies keep no particle state: every particle is recomputed each frame from its
// number and the time through this hash, so it keeps its identity from frame to frame.
inline double frac(double v) {
    return v - std::floor(v);
}
inline double H(double x) {
    return frac(std::sin(12.9898 * x) * 43758.5453);
}

// The time the skies run on: seconds since 2001-01-01 00:00:00 UTC.
double secondsSinceReference(qint64 msecsSinceEpoch);

// The drawing size: a component of `field` greater than 1 replaces the canvas's own.
QSizeF drawingSize(QSizeF canvas, QSizeF field);

inline double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// c with alpha a (0…1).
inline QColor withAlpha(QColor c, double a) {
    c.setAlphaF(float(clamp01(a)));
    return c;
}

inline QColor rgbF(double r, double g, double b, double a = 1) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(clamp01(a)));
}

// a + (b − a)·k per component.
QColor mix(const QColor& a, const QColor& b, double k);

} // namespace nimbrel::SkyMath
