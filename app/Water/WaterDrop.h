#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace nimbrel::WaterDrop {

// A water drop filling the height of `frame`, centred.
QPainterPath shape(const QRectF& frame);

// The drop that fills with the day's progress: a faint drop, its lower `progress`
// (clamped to 0 … 1) filled in, and its outline on top, all in `color`.
void paintProgress(QPainter& painter, const QRectF& frame, double progress, const QColor& color);

// The reminder's drop badge: a circle of diameter `circle` in `color` at 0.16 and a solid
// drop `symbol` points high, both centred on `center`.
void paintBadge(QPainter& painter, QPointF center, double circle, double symbol,
                const QColor& color);

} // namespace nimbrel::WaterDrop
