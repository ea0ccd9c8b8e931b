#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QVariantList>

// The motion of the compact music visualisers. None of it reads audio: bars run on their
// own repeating curves, and the wave, circle and dots are pure functions of the clock.
namespace nimbrel::Visualizer {

// The bars: always four, 2.5 pt wide on 5 pt slots, between 3 and 13 pt high.
inline constexpr int kBarCount = 4;
inline constexpr double kBarWidth = 2.5;
inline constexpr double kBarSlot = 5;
inline constexpr double kBarMinH = 3;
inline constexpr double kBarMaxH = 13;

// The standard ease-in-ease-out curve (cubic Bézier 0.42, 0, 0.58, 1) at progress u in [0, 1].
double easeInEaseOut(double u);
// Height of bar `index` after `seconds` of its repeating animation: from 3 to 13 and back,
// each bar with its own period (π ÷ f, f = 4 + 2.1 × index) and phase.
double barHeight(int index, double seconds);
// Horizontal centre of bar `index` in the view.
inline double barCenterX(int index) {
    return index * kBarSlot + kBarWidth / 2;
}

// The wave's points across a w × h canvas at time t: two full periods, travelling at
// 3 rad/s, every 2 pt from x = 0 while x ≤ w.
QList<QPointF> wavePoints(double w, double h, double t);
// The pulsing disc's scale at time t.
double circleScale(double t);
// The vertical offset of dot `index` at time t.
double dotOffset(int index, double t);

// The colours a view is given, as QML passes them (colour values or colour names); those
// that are not colours are dropped.
QList<QColor> toColors(const QVariantList& list);
// The bars' gradient stops: the list when it has two or more, else two of its first colour,
// else two whites.
QList<QColor> barGradient(const QList<QColor>& colors);
// A single shading colour for the wave and the ring: the first, or white for none.
QColor firstOrWhite(const QList<QColor>& colors);

} // namespace nimbrel::Visualizer
