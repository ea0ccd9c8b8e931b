#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <cstdint>

class QPainter;

namespace nimbrel::AquariumWater {

// The scene is drawn as solid cells of one coarse grid, so it looks like low-resolution
// pixel art at any size.
struct Grid {
    int px = 2;       // side of one cell in points
    int cols = 0;     // cells across
    int rows = 0;     // cells down
    int baseLine = 0; // the sand's row where no dune raises or lowers it
};
Grid grid(QSizeF size);
// Below this the scene has no seabed and no kelp.
bool hasSeabed(const Grid& g);

// The first sand row of column x.
int sandTop(int x, int baseLine);
// The sand's grain pattern: 0 … 999 for a cell, the same everywhere for the same cell.
int sandHash(std::int64_t x, std::int64_t y);
// The opaque sand colour of cell (x, y) in a column whose sand starts at `top`.
QColor sandColour(int x, int y, int top, int rows);

// The water's gradient, from the top.
QList<QColor> gradientStops();
void paintGradient(QPainter& painter, QSizeF size);
// The still seabed; depends on the size only.
void paintStatic(QPainter& painter, QSizeF size);
// The swaying kelp at t (seconds since 2001-01-01 UTC).
void paintKelp(QPainter& painter, QSizeF size, double t);

struct Bubble {
    QPointF centre;
    double diameter = 0;
};
inline constexpr int kBubbleCount = 7;
QList<Bubble> bubbles(QSizeF size, double t);
void paintBubbles(QPainter& painter, QSizeF size, double t);

// The whole scene at t, back to front.
void paint(QPainter& painter, QSizeF size, double t);

// How often the moving layers change: the kelp at most 12 times a second, the bubbles 20.
inline constexpr double kKelpStep = 1.0 / 12.0;
inline constexpr double kBubbleStep = 0.05;

} // namespace nimbrel::AquariumWater
