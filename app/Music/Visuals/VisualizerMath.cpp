/*
 * Turns a time and an index or size into the bar heights, wave points, disc scale and dot offsets,
 * and prepares the colour lists for painting. No state is kept between calls, so repainting with
 * the same time gives the same picture.
 */
#include "app/Music/Visuals/VisualizerMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel::Visualizer {

namespace {
double bezier(double a, double b, double s) {
    // One coordinate of a cubic Bézier from 0 to 1 with inner control values a and b.
    const double r = 1 - s;
    return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
}
} // namespace

double easeInEaseOut(double u) {
    if (u <= 0)
        return 0;
    if (u >= 1)
        return 1;
    // x(s) rises monotonically, so bisection finds the parameter for u.
    double lo = 0, hi = 1;
    // Forty halvings narrow the range to less than 1e-12. The parameter found on the x curve is
    // then put into the y curve, whose inner values are 0 and 1.
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (bezier(0.42, 0.58, mid) < u ? lo : hi) = mid;
    }
    return bezier(0, 1, (lo + hi) / 2);
}

double barHeight(int index, double seconds) {
    const double f = 4 + 2.1 * index;
    // One rise or one fall lasts d, so the whole cycle takes 2d: about 1.57 s for bar 0.
    const double d = std::numbers::pi / f;
    const double offset = 1.3 * index / f;
    // fmod keeps the sign of its first argument, so a negative time needs the shift below.
    double p = std::fmod(seconds + offset, 2 * d);
    if (p < 0)
        p += 2 * d;
    // Folds the cycle into up and down: at p = 1.5d, u is 0.5 and the height is 8.
    const double u = p < d ? p / d : (2 * d - p) / d;
    return kBarMinH + (kBarMaxH - kBarMinH) * easeInEaseOut(u);
}

QList<QPointF> wavePoints(double w, double h, double t) {
    QList<QPointF> points;
    const double m = h * 0.5;
    // A zero width would divide by zero in the sine.
    if (w <= 0)
        return points;
    for (double x = 0; x <= w; x += 2)
        points.append(QPointF(x, m + 0.34 * h * std::sin(4 * std::numbers::pi * x / w + 3 * t)));
    return points;
}

double circleScale(double t) {
    return 1 + 0.22 * std::sin(6 * t);
}

double dotOffset(int index, double t) {
    return 4 * std::sin(1.1 * index + 6 * t);
}

QList<QColor> toColors(const QVariantList& list) {
    QList<QColor> colors;
    for (const QVariant& value : list) {
        QColor c = value.metaType().id() == QMetaType::QColor ? value.value<QColor>()
                                                              : QColor(value.toString());
        if (c.isValid())
            colors.append(c);
    }
    return colors;
}

QList<QColor> barGradient(const QList<QColor>& colors) {
    if (colors.size() >= 2)
        return colors;
    const QColor one = colors.isEmpty() ? QColor(Qt::white) : colors.front();
    return {one, one};
}

QColor firstOrWhite(const QList<QColor>& colors) {
    return colors.isEmpty() ? QColor(Qt::white) : colors.front();
}

} // namespace nimbrel::Visualizer
