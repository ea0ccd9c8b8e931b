#pragma once

#include "app/Settings/Values/WaterValues.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

namespace nimbrel::WaterShapes {

// Outlines of the four vessels, each built in the rectangle it is drawn in (y grows
// downward). Closed paths, except the mug's handle, which is stroked open.
QPainterPath glass(const QRectF& rect);
QPainterPath bottle(const QRectF& rect);
QPainterPath mug(const QRectF& rect);
QPainterPath jar(const QRectF& rect);
QPainterPath mugHandle(const QRectF& rect);
// The outline of a style (the mug without its handle).
QPainterPath cup(CupStyle style, const QRectF& rect);

// The water's surface at `phase` radians, laid out in `fillSize` (not in the rectangle it is
// drawn in). `level` is clamped to 0 … 1; the wave is sampled every 2 points.
struct Surface {
    double level = 0;
    double phase = 0;
    QSizeF fillSize;
    double amp = 0;
    double cycles = 1.6;
};
// The calm line's height for a level: the bottom when empty, the top when full.
double calmY(double level, double fillHeight);
// The height of the wave at x.
double waveY(const Surface& s, double x);
// The filled body of water (always 1.6 periods across).
QPainterPath wave(double level, double phase, QSizeF fillSize, double amp);
// The open crest line drawn over the water.
QPainterPath surfaceLine(const Surface& s);

} // namespace nimbrel::WaterShapes
