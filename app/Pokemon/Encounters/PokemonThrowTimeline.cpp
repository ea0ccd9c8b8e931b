/*
 * Computes the picture of a throw purely from the phase, the two elapsed times and the flags, with
 * no state kept between calls. frame() gives the values and moving() says whether to keep
 * redrawing, so the two must agree: a longer motion in frame() needs a later limit in moving(), or
 * it freezes partway.
 */
#include "app/Pokemon/Encounters/PokemonThrowTimeline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel::PokemonThrowTimeline {

double ballRotation(Phase phase, double t, bool reduceMotion) {
    if (reduceMotion)
        return 0;
    if (t < kFlight)
        return t / kFlight * 540;
    if (phase == Phase::throwing && t > kWobbleStart) {
        // Each period has 0.35 s of swing, then rest. At t = 1.9, b is 0.7 mod 0.6 = 0.1, which
        // gives about 21 degrees.
        const double b = std::fmod(t - kWobbleStart, kWobblePeriod);
        if (b < kWobbleLength)
            return 22 * std::sin(2 * std::numbers::pi * b / kWobbleLength);
    }
    return 0;
}

PokemonThrowFrame frame(Phase phase, bool stone, double t, double r, bool reduceMotion) {
    t = std::max(0.0, t);
    r = std::max(0.0, r);
    PokemonThrowFrame f;
    switch (phase) {
    case Phase::waiting:
        break;
    case Phase::throwing:
        if (t >= kFlight) {
            // Halfway, at t = 0.875, the scale is 1 - 0.225 / 0.45 = 0.5; scale and opacity both
            // reach 0 at 1.1 s.
            f.spriteScale = std::max(0.0, 1 - (t - kFlight) / 0.45);
            f.spriteOpacity = t < 0.7 ? 1 : std::max(0.0, 1 - (t - 0.7) / 0.4);
        }
        break;
    case Phase::caught:
        f.spriteOpacity = 0;
        f.stoneOpacity = 0.2;
        break;
    case Phase::escaped:
        f.spriteOpacity = std::max(0.0, 1 - r / 1.4);
        f.spriteX = std::min(60 * r, 75.0);
        f.spriteY = -std::min(17.5 * r, 25.0);
        break;
    }
    if (phase != Phase::waiting && !stone) {
        f.ballVisible = true;
        if (t < kFlight && !reduceMotion) {
            // The ball starts at (-39, 27.5); at p = 0.5 the sine lifts it to (-19.5, -18.75).
            const double p = std::min(t / kFlight, 1.0);
            f.ballX = -39 * (1 - p);
            f.ballY = 27.5 * (1 - p) + 32.5 * std::sin(-std::numbers::pi * p);
        }
        f.ballRotation = ballRotation(phase, t, reduceMotion);
        f.ballOpacity = phase == Phase::escaped ? std::max(0.0, 1 - 3 * r) : 1;
        if (t > kFlight && t < kAbsorbed) {
            f.flashVisible = true;
            f.flashWidth = 25 + 85 * (t - kFlight);
            f.flashOpacity = std::max(0.0, 0.8 - 2 * (t - kFlight));
        }
    }
    if (phase == Phase::caught) {
        f.sparklesVisible = true;
        f.sparkleDistance = std::min(50 * r, 32.5);
        f.sparkleOpacity = std::max(0.0, 1 - 0.4 * r);
    }
    return f;
}

bool moving(Phase phase, bool stone, double t, double r, bool reduceMotion) {
    if (reduceMotion)
        return false;
    switch (phase) {
    case Phase::waiting:
        return false;
    case Phase::throwing:
        // A stone only waits for its result; a ball flies, then wobbles until the result.
        return !stone;
    case Phase::caught:
        // The sparkles fade out at r = 2.5, as 1 - 0.4 × 2.5 = 0. The test on t keeps redrawing
        // through the flash when the result comes early.
        return r < 2.5 || (!stone && t < kAbsorbed);
    case Phase::escaped:
        return !stone && (r < 1.5 || t < kAbsorbed);
    }
    return false;
}

} // namespace nimbrel::PokemonThrowTimeline
