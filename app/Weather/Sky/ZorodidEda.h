#pragma once

#include "app/Weather/Sky/RainSurface.h"
#include "app/Weather/Sky/SkyLayer.h"

#include <QColor>
#include <QSizeF>

#include <optional>

class QPainter;

namespace nimbrel {

// The animated weather sky laid over a weather gradient: a sun glow or stars, drifting
// cloud decks, fog banks, rain with splashes, settling snow or a thunderstorm, chosen from
// a WMO code and day or night. Every frame is a pure function of the inputs, the size and
// the time, so two skies with the same inputs draw the same picture.
struct WeatherSkyInputs {
    int code = 0;
    bool isDay = true;
    // Frames that rain and snow land on, in the sky's own coordinates.
    RainSurfaces surfaces;
    // A component greater than 1 replaces the canvas's width or height.
    QSizeF field;
    std::optional<UmbrellaShield> umbrella;
    QColor haze = QColor::fromRgbF(0.749f, 0.831f, 0.886f);
};

namespace ZorodidEda {

enum class Category { clear, fog, rain, snow, storm, cloudy };
// Compact below 70 points of height, medium below 110, full from 110.
enum class Detail { compact, medium, full };

Category category(int code);
bool heavyRain(int code);
Detail detail(double height);

// Where a particle falling at x lands, the sky's bottom being y0.
double surfaceY(const WeatherSkyInputs& inputs, double x, double y0);

// Whether some layer of the sky moves from frame to frame; otherwise it changes only when its
// soft layers step on.
bool moves(const WeatherSkyInputs& inputs, QSizeF canvas);

// One frame on a canvas of `canvas` points at `t` seconds since 2001-01-01 UTC, or its still
// or moving layers alone (the still ones, then the moving ones, draw the same picture as
// all). The painter's origin is the canvas's top left; the sky draws onto what is already
// there.
void render(QPainter& painter, QSizeF canvas, double t, const WeatherSkyInputs& inputs,
            SkyScratch* scratch = nullptr, SkyPart part = SkyPart::all);

} // namespace ZorodidEda
} // namespace nimbrel
