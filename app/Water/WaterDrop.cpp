/*
 * Builds a teardrop path and paints it either as a progress gauge or as a badge. Both painters
 * take their outline from the same path function and restore the painter before returning, so
 * brushes, pens and clips do not leak out.
 */
#include "app/Water/WaterDrop.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nimbrel::WaterDrop {

QPainterPath shape(const QRectF& frame) {
    // A teardrop as tall as the frame and 0.72 as wide: a point at the top, a round belly.
    const double h = std::min(frame.height(), frame.width() / 0.72);
    // A 100 by 100 frame gives h 100, w 72 and a belly centred 64 down; a 36 by 100 frame is
    // limited by its width, so h is 50.
    const double w = 0.72 * h;
    const double x = frame.center().x() - w / 2;
    const double y = frame.center().y() - h / 2;
    const double r = w / 2;
    const QPointF belly(x + r, y + h - r);
    QPainterPath p;
    p.moveTo(x + r, y);
    p.cubicTo(x + r + 0.18 * w, y + 0.22 * h, x + w, y + 0.42 * h, x + w, belly.y());
    // Starts where the right-hand curve ended; the negative sweep runs clockwise under the belly
    // to the left side.
    p.arcTo(QRectF(x, belly.y() - r, w, w), 0, -180);
    p.cubicTo(x, y + 0.42 * h, x + r - 0.18 * w, y + 0.22 * h, x + r, y);
    p.closeSubpath();
    return p;
}

void paintProgress(QPainter& painter, const QRectF& frame, double progress, const QColor& color) {
    const double p = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    const QPainterPath drop = shape(frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor faint = color;
    faint.setAlphaF(0.22f * color.alphaF());
    painter.fillPath(drop, faint);
    if (p > 0) {
        painter.save();
        // At height 20 and progress 0.25 the lowest 5 units are filled. The inner save and restore
        // keep this clip off the outline.
        const double filled = frame.height() * p;
        painter.setClipRect(QRectF(frame.x(), frame.bottom() - filled, frame.width(), filled));
        painter.fillPath(drop, color);
        painter.restore();
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, std::max(1.0, frame.height() * 0.08)));
    painter.drawPath(drop);
    painter.restore();
}

void paintBadge(QPainter& painter, QPointF center, double circle, double symbol,
                const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor faint = color;
    // Replaces the colour's own alpha, whereas paintProgress scales it.
    faint.setAlphaF(0.16f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(faint);
    painter.drawEllipse(center, circle / 2, circle / 2);
    painter.fillPath(
        shape(QRectF(center.x() - symbol / 2, center.y() - symbol / 2, symbol, symbol)), color);
    painter.restore();
}

} // namespace nimbrel::WaterDrop
