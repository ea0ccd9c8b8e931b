#pragma once

#include "app/Aquarium/AquariumModel.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>

class QPainter;

namespace nimbrel::PixelFish {

// The species' letter-to-colour map of its grids (K A B L F W P).
QHash<QChar, QColor> palette(FishSpecies species);
// The species' two signature colours; the first is its glow in the tank.
QList<QColor> colors(FishSpecies species);
// Grid size in cells (width, height).
QSize gridSize(FishSpecies species, int frame);

// Whole-point pixels as large as fit `area`, centred; nothing when a pixel would be
// smaller than a point.
struct Layout {
    int px = 0;
    QPointF origin;
};
Layout layout(QSizeF area, QSize grid);

// Draws one frame of the fish into `area`.
void paint(QPainter& painter, FishSpecies species, int frame, const QRectF& area);

} // namespace nimbrel::PixelFish
