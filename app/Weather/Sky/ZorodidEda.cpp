/*
 * Draws one frame of the weather sky by sorting the weather code into a category and painting that
 * category's layers from back to front. render() packs the painter, size, time, detail and inputs
 * into a Frame, which the local helpers and the shared drawing functions take. One switch serves
 * the still pass, the moving pass and both together, so the order of its branches is the order of
 * the layers. moves() repeats that sorting without drawing, and the two must change together. Rain
 * and snow come back here through surfaceY() to learn where they land.
 */
#include "app/Weather/Sky/ZorodidEda.h"

#include "app/Weather/Sky/SkyLayer.h"
#include "app/Weather/Sky/SkyMath.h"
#include "app/Weather/Sky/ZorodidEdaParts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <numbers>

namespace nimbrel::ZorodidEda {

using namespace SkyMath;
using namespace ZorodidEdaParts;

namespace {

bool among(int code, std::initializer_list<int> codes) {
    for (const int c : codes)
        if (c == code)
            return true;
    return false;
}

// Channels run from 0 to 255 but alpha from 0 to 1: bytes(74, 68, 56, 0.16) is a dark brown at 16
// % opacity.
QColor bytes(int r, int g, int b, double a = 1) {
    return rgbF(r / 255.0, g / 255.0, b / 255.0, a);
}

// The values follow Deck's field order: a blur of 9, 5 clouds, the lit and base colours, heights
// from 0.02 to 0.52 of the sky, heavy, opacity 0.42, and drift between 3 and 7 points a second.
const Deck kOvercastDay{
    9, 5, rgbF(0.62, 0.66, 0.71), rgbF(0.34, 0.38, 0.44), 0.02, 0.52, true, 0.42, 3, 7};
const Deck kOvercastNight{
    10, 4, rgbF(0.208, 0.231, 0.267), rgbF(0.149, 0.169, 0.2), 0.05, 0.55, true, 0.42, 3, 7};
const Deck kRainLight{10, 5, rgbF(0.8, 0.82, 0.86), rgbF(0.38, 0.43, 0.51), 0, 0.5, true, 0.32,
                      4,  8};
const Deck kRainHeavy{10, 6, rgbF(0.62, 0.66, 0.72), rgbF(0.18, 0.22, 0.27), 0, 0.5, true, 0.32,
                      5,  9};
const Deck kSnowDeck{7, 5, rgbF(0.96, 0.97, 0.99), rgbF(0.6, 0.66, 0.74), 0.04, 0.4, true, 0.28,
                     3, 7};
const Deck kStormDeck{10, 5, rgbF(0.4, 0.4, 0.48), rgbF(0.12, 0.11, 0.2), 0, 0.6, true, 0.34, 5, 9};

// Built at each call because the number of clouds depends on the detail: 2 when compact, otherwise
// 4. It is not heavy, so cloudOf() makes its clouds narrower and without sag.
Deck lightDeck(Detail detail) {
    return Deck{7,
                detail == Detail::compact ? 2 : 4,
                rgbF(1, 1, 1),
                rgbF(0.66, 0.74, 0.84),
                0.12,
                0.5,
                false,
                0.42,
                6,
                13};
}

// The glows are wide, soft fills: drawn on a layer of their own at a low resolution, which
// their smoothness hides, they cost a fraction of a full-resolution fill.
void sunGlow(const Frame& f) {
    const QPointF c(0.8 * f.w, 0.22 * f.h);
    // The sine swings the factor between 0.7 and 1, so the radius breathes between 0.665 and 0.95
    // of the height, about once in 8 seconds.
    const double r = 0.95 * f.h * (0.85 + 0.15 * std::sin(0.8 * f.t));
    SkyLayer layer(f.p, QSizeF(f.w, f.h), kGlowLayerResolution, f.scratch, 3);
    radialEllipse(layer.painter(), QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), c, r,
                  rgbF(1.0, 0.95, 0.72), 0.5);
    layer.composite(0);
}

// Added light.
void overcastSun(const Frame& f) {
    // The centre sways between 0.30 and 0.54 of the width, one swing taking about 126 seconds.
    const QPointF c((0.42 + 0.12 * std::sin(0.05 * f.t)) * f.w, 0.2 * f.h);
    const double r = std::min(0.5 * f.w, 1.2 * f.h);
    const double pulse = 0.85 + 0.15 * std::sin(0.2 * f.t);
    SkyLayer layer(f.p, QSizeF(f.w, f.h), kGlowLayerResolution, f.scratch, 3);
    radialEllipse(layer.painter(), QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), c, r,
                  bytes(230, 233, 237), 0.13 * pulse);
    layer.composite(0, QPainter::CompositionMode_Plus);
}

// Fades `color` in from clear at yFrac of the height to its own alpha at the bottom. With 0.55 on
// a sky 100 points high, the band covers 55 to 100.
void additiveBand(const Frame& f, double yFrac, const QColor& color, bool screen) {
    const double top = yFrac * f.h;
    QLinearGradient g(0, top, 0, f.h);
    g.setColorAt(0, withAlpha(color, 0));
    g.setColorAt(1, color);
    // The saved state keeps the composition mode from reaching the layers drawn later with the
    // same painter.
    f.p.save();
    f.p.setCompositionMode(screen ? QPainter::CompositionMode_Screen
                                  : QPainter::CompositionMode_Plus);
    f.p.fillRect(QRectF(0, top, f.w, f.h - top), g);
    f.p.restore();
}

void wash(const Frame& f, const QColor& top, const QColor& bottom) {
    QLinearGradient g(0, 0, 0, f.h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    f.p.save();
    f.p.setCompositionMode(QPainter::CompositionMode_Plus);
    f.p.fillRect(QRectF(0, 0, f.w, f.h), g);
    f.p.restore();
}

void drawFlash(const Frame& f) {
    // The high powers leave only the tips of the sines: 0.9 to the 60th is about 0.002. Both
    // powers are even, so without the max() the negative half-waves would flash too.
    const double a = std::pow(std::max(0.0, std::sin(1.3 * f.t)), 60) +
                     0.7 * std::pow(std::max(0.0, std::sin(2.1 * f.t + 1)), 80);
    // Between flashes the fill is skipped. When both peaks meet, a nears 1.7 and the cap holds the
    // white at half opacity.
    if (a > 0.01)
        f.p.fillRect(QRectF(0, 0, f.w, f.h), withAlpha(Qt::white, std::min(0.5 * a, 0.5)));
}

void starsAndWisps(const Frame& f) {
    // One star for every 16 points of width, within 20 to 48: a width of 640 gives 40.
    drawStars(f, std::clamp(int(f.w / 16), 20, 48));
    drawWisps(f, Wisps{f.detail == Detail::compact ? 2 : 4, bytes(219, 224, 255), 0.06, 5, 0.12,
                       0.82, 2.5, 6.5});
}

} // namespace

Category category(int code) {
    if (code == 0)
        return Category::clear;
    if (among(code, {45, 48}))
        return Category::fog;
    if (among(code, {51, 53, 55, 56, 57, 61, 63, 65, 66, 67, 80, 81, 82}))
        return Category::rain;
    if (among(code, {71, 73, 75, 77, 85, 86}))
        return Category::snow;
    if (among(code, {95, 96, 99}))
        return Category::storm;
    // Codes 1, 2 and 3 end here, and so does any code not listed above. render() tells 3 from the
    // rest.
    return Category::cloudy;
}

bool heavyRain(int code) {
    return among(code, {65, 66, 67, 82});
}

Detail detail(double height) {
    if (height < 70)
        return Detail::compact;
    return height < 110 ? Detail::medium : Detail::full;
}

// Rain and snow both ask here, so they land on the same frames and umbrella.
double surfaceY(const WeatherSkyInputs& inputs, double x, double y0) {
    return RainFloor::floorY(x, y0, inputs.surfaces, inputs.umbrella,
                             RainFloor::Shields::parabolaAndProfile);
}

bool moves(const WeatherSkyInputs& inputs, QSizeF canvas) {
    // As render() sorts the layers below.
    switch (category(inputs.code)) {
    case Category::clear:
        return true;
    case Category::cloudy:
        // By day the overcast glow moves. By night only the stars do, and they need 70 points of
        // height, measured on the drawing size as in render().
        if (inputs.code == 3)
            return inputs.isDay || drawingSize(canvas, inputs.field).height() >= 70;
        return !inputs.isDay;
    case Category::fog:
        return false;
    case Category::rain:
    case Category::snow:
    case Category::storm:
        return true;
    }
    return true;
}

void render(QPainter& painter, QSizeF canvas, double t, const WeatherSkyInputs& inputs,
            SkyScratch* scratch, SkyPart part) {
    const QSizeF size = drawingSize(canvas, inputs.field);
    // Written as negated comparisons so that a NaN size is turned away as well as zero and
    // negative ones.
    if (!(size.width() > 0) || !(size.height() > 0))
        return;
    // Each kind draws its still layers (the washes and the soft layers, which move only at
    // their steps), then those that move every frame. A soft layer over a moving one moves
    // with it.
    const bool still = part != SkyPart::moving;
    const bool moving = part != SkyPart::still;
    // Paired with the restore() after the switch, so a case must leave by break, not by return.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Frame f{painter, size.width(), size.height(), t, detail(size.height()), inputs, scratch};
    switch (category(inputs.code)) {
    case Category::clear:
        if (!moving)
            break;
        if (inputs.isDay)
            sunGlow(f);
        else
            starsAndWisps(f);
        break;
    case Category::cloudy:
        // The glow moves and the deck lies over it, so both belong to the moving pass; a deck
        // drawn in the still pass would end up under the glow.
        if (inputs.code == 3 && inputs.isDay) {
            if (moving) {
                overcastSun(f);
                drawCloudDeck(f, kOvercastDay);
            }
        } else if (inputs.code == 3) {
            if (still)
                additiveBand(f, 0.55, bytes(74, 68, 56, 0.16), true);
            // Without stars nothing beneath the deck moves, so on a low sky it goes to the still
            // pass. This limit must match the one in moves().
            if (f.h >= 70) {
                if (moving) {
                    drawStars(f, 6);
                    drawCloudDeck(f, kOvercastNight);
                }
            } else if (still) {
                drawCloudDeck(f, kOvercastNight);
            }
        } else if (inputs.isDay) {
            if (still)
                drawCloudDeck(f, lightDeck(f.detail));
        } else if (moving) {
            starsAndWisps(f);
        }
        break;
    case Category::fog: {
        if (!still)
            break;
        wash(f, bytes(219, 224, 227, 0.12), bytes(242, 244, 245, 0.34));
        static const QList<FogBank> compact{{0.55, 0xDEE2E4, +1, 6, false},
                                            {0.85, 0xEEF0F1, -1, 9, true}};
        static const QList<FogBank> normal{{0.30, 0xD3D8DB, +1, 3, false},
                                           {0.55, 0xDFE3E5, -1, 6, false},
                                           {0.82, 0xEEF0F1, +1, 10, true}};
        drawFog(f, f.detail == Detail::compact ? compact : normal);
        break;
    }
    case Category::rain: {
        const bool heavy = heavyRain(inputs.code);
        if (still)
            drawCloudDeck(f, heavy ? kRainHeavy : kRainLight);
        if (moving)
            drawRain(f, heavy);
        break;
    }
    case Category::snow:
        if (still) {
            wash(f, bytes(199, 208, 224, 0.05), bytes(216, 224, 236, 0.14));
            drawCloudDeck(f, kSnowDeck);
        }
        if (moving) {
            // The bokeh comes first so that the flakes fall in front of it.
            if (f.h >= 110)
                drawSnowBokeh(f);
            drawSnow(f);
        }
        break;
    case Category::storm:
        if (still)
            drawCloudDeck(f, kStormDeck);
        if (moving) {
            // A storm has the strong rain whatever its code, and the flash comes last so that it
            // lights the rain and the deck.
            drawRain(f, true);
            drawFlash(f);
        }
        break;
    }
    painter.restore();
}

} // namespace nimbrel::ZorodidEda
