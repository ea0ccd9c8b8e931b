#pragma once

#include "app/Drawing/NotchShape.h"

#include <QPainterPath>
#include <QRectF>
#include <QRegion>

namespace nimbrel {

// The device pixels a filled path covers with hard edges: each pixel whose centre lies
// inside (odd-even rule). `scale` is device pixels per logical pixel. Rows with the same
// spans share one band, so a wall that runs straight down costs one rectangle, not one per
// row. An X Shape region built from it draws exactly these pixels.
QRegion pathPixelRegion(const QPainterPath& path, qreal scale);

// The island outline for `rect` (logical pixels, y down) as such a region.
QRegion notchPixelRegion(const NotchShape& shape, const QRectF& rect, qreal scale);

} // namespace nimbrel
