/*
 * Draws a drop-shaped gauge and repaints it when a property changes. The setters store a value,
 * signal the change and request an update; paint() then hands the item's bounds and the stored
 * state to paintDrop(). That static routine uses no instance state: it builds the outline with
 * dropPath(), takes the filled band from fillRect() and lays faint body, clipped fill and outline
 * over one another in that order.
 */
#include "app/Island/Status/WaterDropIcon.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel {

namespace {

// Proportions of the frame's side: the tip, the centre and radius of the round bottom, and
// the outline's width.
constexpr double kTipY = 0.06;
constexpr double kBulbY = 0.62;
constexpr double kBulbRadius = 0.31;
constexpr double kOutlineWidth = 0.08;

} // namespace

WaterDropIcon::WaterDropIcon(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
}

void WaterDropIcon::setProgress(double progress) {
    if (m_progress == progress)
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void WaterDropIcon::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void WaterDropIcon::setSize(double size) {
    if (m_size == size)
        return;
    m_size = size;
    // Painting takes its frame from boundingRect(), so m_size affects the drawing only through
    // this implicit size.
    setImplicitSize(size, size);
    emit sizeChanged();
    update();
}

QPainterPath WaterDropIcon::dropPath(const QRectF& frame) {
    const double side = std::min(frame.width(), frame.height());
    const QPointF origin = frame.center() - QPointF(side / 2, side / 2);
    const QPointF tip = origin + QPointF(side / 2, kTipY * side);
    const QPointF centre = origin + QPointF(side / 2, kBulbY * side);
    const double r = kBulbRadius * side;
    // The sides touch the round bottom where they meet it: the angle, from straight up at
    // the centre, of the point where a line from the tip is tangent to the circle.
    const double beta = std::acos(r / (centre.y() - tip.y())) * 180 / std::numbers::pi;

    QPainterPath path;
    path.moveTo(tip);
    const QRectF circle(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // Qt counts arc angles anticlockwise from three o'clock, so the negative sweep runs clockwise
    // round the bottom. With beta about 56.4 the arc starts at 33.6 degrees and sweeps -247.2.
    // arcTo() also draws the right side, from the tip to that start; closeSubpath() draws the
    // left.
    path.arcTo(circle, 90 - beta, -(360 - 2 * beta));
    path.closeSubpath();
    return path;
}

QRectF WaterDropIcon::fillRect(const QRectF& frame, double progress) {
    // std::clamp would let NaN through, so NaN becomes 0 first.
    const double p = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    const double height = frame.height() * p;
    return QRectF(frame.left(), frame.bottom() - height, frame.width(), height);
}

void WaterDropIcon::paintDrop(QPainter& painter, const QRectF& frame, double progress,
                              const QColor& color) {
    const QPainterPath drop = dropPath(frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QColor faint = color;
    faint.setAlphaF(color.alphaF() * emptyOpacity);
    painter.fillPath(drop, faint);

    const QRectF filled = fillRect(frame, progress);
    if (!filled.isEmpty()) {
        // The inner save and restore confine the clip to the fill; left in place it would cut the
        // outline too.
        painter.save();
        painter.setClipRect(filled);
        painter.fillPath(drop, color);
        painter.restore();
    }

    const double side = std::min(frame.width(), frame.height());
    // Below a side of 12.5 the proportional width would drop under 1, so it is held at 1.
    painter.strokePath(drop, QPen(color, std::max(1.0, kOutlineWidth * side), Qt::SolidLine,
                                  Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

void WaterDropIcon::paint(QPainter* painter) {
    paintDrop(*painter, boundingRect(), m_progress, m_color);
}

} // namespace nimbrel
