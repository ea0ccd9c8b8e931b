/*
 * Draws pixel-art fish by turning letter grids into filled squares. A species and frame select a
 * grid, layout finds the largest whole-point cell that fits the area, and the palette maps letters
 * to colours. Grid size is read from the art itself, so frames of one species must match in size
 * or the fish would jump between them.
 */
#include "app/Aquarium/PixelFish.h"

#include "app/Aquarium/PixelFishGrids.h"

#include <QPainter>

#include <cmath>
#include <cstring>

namespace nimbrel {

// Measures the first row only, so the rows of a grid must be equally long. An empty grid reports
// 1.
int PixelFishGrids::Grid::width() const {
    return height > 0 ? int(std::strlen(rows[0])) : 1;
}

namespace PixelFish {

namespace {

QColor rgb(double r, double g, double b) {
    return QColor::fromRgbF(float(r), float(g), float(b));
}

} // namespace

QHash<QChar, QColor> palette(FishSpecies species) {
    struct Row {
        double k[3], a[3], b[3], l[3], f[3], p[3];
    };
    // Indexed by the numeric value of FishSpecies, so the row order must follow the enum. A value
    // beyond the table uses row 0. The eye white is added below as a constant, not stored here.
    static const Row rows[] = {
        {{0.08, 0.1, 0.24},
         {0.18, 0.48, 0.9},
         {0.58, 0.86, 1.0},
         {0.82, 0.93, 1.0},
         {0.96, 0.34, 0.4},
         {0.05, 0.05, 0.1}},
        {{0.42, 0.16, 0.04},
         {1.0, 0.55, 0.14},
         {1.0, 0.8, 0.3},
         {1.0, 0.9, 0.62},
         {1.0, 0.66, 0.24},
         {0.2, 0.08, 0.0}},
        {{0.22, 0.18, 0.18},
         {0.98, 0.98, 1.0},
         {1.0, 0.48, 0.16},
         {0.92, 0.94, 0.98},
         {1.0, 0.82, 0.8},
         {0.1, 0.08, 0.08}},
        {{0.18, 0.2, 0.3},
         {0.93, 0.95, 1.0},
         {1.0, 0.82, 0.26},
         {0.84, 0.9, 1.0},
         {1.0, 0.86, 0.42},
         {0.08, 0.08, 0.12}},
        {{0.34, 0.05, 0.08},
         {0.92, 0.24, 0.28},
         {1.0, 0.78, 0.32},
         {1.0, 0.64, 0.56},
         {1.0, 0.8, 0.36},
         {0.2, 0.0, 0.0}},
        {{0.1, 0.1, 0.3},
         {0.2, 0.82, 0.72},
         {0.6, 0.98, 0.88},
         {0.82, 1.0, 0.96},
         {0.64, 0.46, 0.96},
         {0.05, 0.05, 0.15}},
    };
    const Row& r = rows[std::size_t(species) < std::size(rows) ? std::size_t(species) : 0];
    auto c = [](const double(&v)[3]) {
        return rgb(v[0], v[1], v[2]);
    };
    return {{u'K', c(r.k)}, {u'A', c(r.a)}, {u'B', c(r.b)},
            {u'L', c(r.l)}, {u'F', c(r.f)}, {u'W', QColor(Qt::white)},
            {u'P', c(r.p)}};
}

QList<QColor> colors(FishSpecies species) {
    switch (species) {
    case FishSpecies::guppy:
        return {rgb(0.3, 0.8, 0.92), rgb(0.62, 0.42, 0.95)};
    case FishSpecies::goldfish:
        return {rgb(1.0, 0.72, 0.22), rgb(1.0, 0.45, 0.12)};
    case FishSpecies::koi:
        return {rgb(1.0, 0.55, 0.5), rgb(0.96, 0.96, 0.99)};
    case FishSpecies::angel:
        return {rgb(0.55, 0.86, 1.0), rgb(0.96, 0.86, 0.42)};
    case FishSpecies::arowana:
        return {rgb(0.95, 0.3, 0.36), rgb(1.0, 0.8, 0.32)};
    case FishSpecies::dragon:
        return {rgb(0.45, 1.0, 0.86), rgb(0.42, 0.55, 1.0)};
    }
    // Reached only by a value outside the listed species, which gets the guppy's colours.
    return {rgb(0.3, 0.8, 0.92), rgb(0.62, 0.42, 0.95)};
}

QSize gridSize(FishSpecies species, int frame) {
    const auto g = PixelFishGrids::grid(species, frame);
    return {g.width(), g.height};
}

// An area of 100 by 60 with a 14 by 9 grid allows 7.1 and 6.7 points per cell, so px is 6. The
// fish is then 84 by 54 and starts at (8, 3). Empty grids are turned away before the division, and
// px 0 in the result tells paint to draw nothing.
Layout layout(QSizeF area, QSize grid) {
    if (grid.width() <= 0 || grid.height() <= 0)
        return {};
    const int px =
        int(std::floor(std::min(area.width() / grid.width(), area.height() / grid.height())));
    if (px < 1)
        return {};
    return {px, QPointF((area.width() - grid.width() * px) / 2,
                        (area.height() - grid.height() * px) / 2)};
}

void paint(QPainter& painter, FishSpecies species, int frame, const QRectF& area) {
    const auto g = PixelFishGrids::grid(species, frame);
    const Layout l = layout(area.size(), QSize(g.width(), g.height));
    if (l.px < 1)
        return;
    const QHash<QChar, QColor> colours = palette(species);
    // A letter missing from the palette is drawn in the body colour, so a typing slip in a grid
    // shows as body instead of a hole.
    const QColor fallback = colours.value(u'A', QColor(128, 128, 128));
    const QPointF origin = area.topLeft() + l.origin;
    for (int i = 0; i < g.height; ++i) {
        const char* row = g.rows[i];
        // Each row ends at its own terminator, while the centring used the first row's length; a
        // longer row would stick out to the right.
        for (int j = 0; row[j] != '\0'; ++j) {
            if (row[j] == '.')
                continue;
            painter.fillRect(QRectF(origin.x() + j * l.px, origin.y() + i * l.px, l.px, l.px),
                             colours.value(QChar::fromLatin1(row[j]), fallback));
        }
    }
}

} // namespace PixelFish
} // namespace nimbrel
