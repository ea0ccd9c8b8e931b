#pragma once

#include <QList>
#include <QRectF>

#include <optional>

namespace nimbrel {

// The frame of a view in the island's coordinate space whose top edge is a floor for
// rain, snow and petals.
struct RainSurface {
    QRectF rect;

    friend bool operator==(const RainSurface&, const RainSurface&) = default;
};
using RainSurfaces = QList<RainSurface>;

// The outline of a character's umbrella, hood or head that particles land on: a parabola
// with its apex at (cx, apexY) reaching edgeY at cx ± halfW, or, when `profile` is given, a
// sampled top outline (left to right, evenly spaced over profileWidth from profileLeft);
// then cx, halfW, apexY and edgeY only describe the profile.
struct UmbrellaShield {
    double cx = 0;
    double halfW = 0;
    double apexY = 0;
    double edgeY = 0;
    std::optional<QList<double>> profile;
    double profileLeft = 0;
    double profileWidth = 0;

    friend bool operator==(const UmbrellaShield&, const UmbrellaShield&) = default;
};

namespace RainFloor {

// Surfaces whose top lies this close to the island's top edge never catch anything.
inline constexpr double kTopMargin = 6;

// Which shields a sky honours: the weather sky both kinds, the season sky only profiles.
enum class Shields { parabolaAndProfile, profileOnly };

// The y at which a particle falling at x lands: the default floor y0, raised to the highest
// surface top under x and to the shield's outline there.
double floorY(double x, double y0, const RainSurfaces& surfaces,
              const std::optional<UmbrellaShield>& shield, Shields shields);

} // namespace RainFloor
} // namespace nimbrel
