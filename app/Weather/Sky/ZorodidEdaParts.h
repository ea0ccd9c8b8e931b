#pragma once

// The drawing pieces of the weather sky, shared by its source files.
#include "app/Weather/Sky/ZorodidEda.h"

#include <QColor>
#include <QList>

class QPainter;

namespace nimbrel {
class SkyScratch;
}

namespace nimbrel::ZorodidEdaParts {

using ZorodidEda::Detail;

struct Frame {
    QPainter& p;
    double w = 0;
    double h = 0;
    double t = 0;
    Detail detail = Detail::compact;
    const WeatherSkyInputs& inputs;
    SkyScratch* scratch = nullptr;
};

struct Deck {
    double blur;
    int density;
    QColor top;
    QColor base;
    double yLo;
    double yHi;
    bool heavy;
    double opacity;
    double speedLo;
    double speedHi;
};

struct Wisps {
    int count;
    QColor tint;
    double baseOp;
    double blur;
    double yLo;
    double yHi;
    double speedLo;
    double speedHi;
};

struct FogBank {
    double yFrac;
    quint32 rgb;
    double direction;
    double speed;
    bool breathes;
};

// Soft layers are drawn at this many pixels per point at most; their blur hides it.
inline constexpr double kSoftLayerResolution = 0.5;
// The sun glows are smoother still.
inline constexpr double kGlowLayerResolution = 0.25;

void drawCloudDeck(const Frame& f, const Deck& deck);
void drawWisps(const Frame& f, const Wisps& wisps);
void drawFog(const Frame& f, const QList<FogBank>& banks);
void drawStars(const Frame& f, int count);
void drawRain(const Frame& f, bool heavy);
void drawSnow(const Frame& f);
void drawSnowBokeh(const Frame& f);

// A radial fill of `rect` centred at `centre`: `color` at alpha a in the middle, then
// `middle`·a halfway (when given), fading to clear at `radius`.
void radialEllipse(QPainter& p, const QRectF& rect, QPointF centre, double radius,
                   const QColor& color, double a, double middle = -1);

} // namespace nimbrel::ZorodidEdaParts
