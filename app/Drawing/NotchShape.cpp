#include "app/Drawing/NotchShape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel {
namespace {

constexpr int kArcSegments = 8;

// Appends the arc around `c` from angle a0 to a1 (clockwise on screen, since y grows
// downwards) as quadratic curves; the path must already stand at the arc's start.
void addRingArc(QPainterPath& path, QPointF c, double radius, double a0, double a1) {
    if (a1 <= a0)
        a1 += 2 * std::numbers::pi;
    const double d = (a1 - a0) / kArcSegments;
    // The control point lies on the bisecting ray, where the tangents at both ends meet.
    const double controlRadius = radius / std::cos(d / 2);
    for (int j = 1; j <= kArcSegments; ++j) {
        const double end = a0 + j * d;
        const double mid = a0 + (j - 0.5) * d;
        path.quadTo(c + controlRadius * QPointF(std::cos(mid), std::sin(mid)),
                    c + radius * QPointF(std::cos(end), std::sin(end)));
    }
}

// A ring must reach past its inset to cut the wall and the bottom edge; anything smaller
// leaves the plain rounded corner (so 0 turns a ring off). Requiring it to exceed |inset|
// also keeps the square root defined for a negative inset.
bool hasRing(double ring, double inset) {
    return ring > inset && ring > -inset;
}

} // namespace

QPainterPath NotchShape::path(const QRectF& r) const {
    // A spring on the radii can overshoot below zero for a frame or two; a negative radius
    // would turn the ears inside out, so it counts as zero.
    double tr = std::max(0.0, std::min(topRadius, r.width() / 2));
    double br = std::max(0.0, std::min(bottomRadius, (r.width() - 2 * tr) / 2));
    if (tr + br > r.height() && tr + br > 0) {
        const double scale = std::max(0.0, r.height()) / (tr + br);
        tr *= scale;
        br *= scale;
    }

    const double wL = r.left() + tr;
    const double wR = r.right() - tr;
    const double top = r.top();
    const double bottom = r.bottom();
    const double i = ringInset;

    QPainterPath p;
    p.moveTo(r.left(), top);
    p.quadTo(QPointF(wL, top), QPointF(wL, top + tr));

    if (hasRing(leftRing, i)) {
        const double radius = leftRing;
        const QPointF c(wL + i, bottom - i);
        const double k = std::sqrt(radius * radius - i * i);
        p.lineTo(wL, c.y() - k);
        addRingArc(p, c, radius, std::atan2(-k, -i), std::atan2(i, k));
    } else {
        p.lineTo(wL, bottom - br);
        p.quadTo(QPointF(wL, bottom), QPointF(wL + br, bottom));
    }

    if (hasRing(rightRing, i)) {
        const double radius = rightRing;
        const QPointF c(wR - i, bottom - i);
        const double k = std::sqrt(radius * radius - i * i);
        p.lineTo(c.x() - k, bottom);
        addRingArc(p, c, radius, std::atan2(i, -k), std::atan2(-k, i));
    } else {
        p.lineTo(wR - br, bottom);
        p.quadTo(QPointF(wR, bottom), QPointF(wR, bottom - br));
    }

    p.lineTo(wR, top + tr);
    p.quadTo(QPointF(wR, top), QPointF(r.right(), top));
    p.closeSubpath();
    return p;
}

QImage renderNotchShape(const NotchShape& shape, QSizeF size, qreal devicePixelRatio,
                        QColor color) {
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(size.width() * dpr)),
                       static_cast<int>(std::ceil(size.height() * dpr)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape.path(QRectF(QPointF(0, 0), size)), color);
    return image;
}

} // namespace nimbrel
