#pragma once

#include "PokemonKit/PokemonEncounter.h"

namespace nimbrel {

// Everything that moves in the wild encounter panel, as plain numbers for one moment of a
// throw. Nothing is stored between frames: the picture follows from the encounter's phase,
// the seconds since the throw (t) and since the result (r), so a redraw at any moment shows
// the right thing. Offsets are in points from the Pokémon's centre, y downwards; rotations in
// degrees. No easing anywhere: every value is linear in t or r except the ball's sine terms.
struct PokemonThrowFrame {
    double spriteScale = 1;
    double spriteOpacity = 1;
    double spriteX = 0;
    double spriteY = 0;

    bool ballVisible = false;
    double ballX = 0;
    double ballY = 9;
    double ballRotation = 0;
    double ballOpacity = 1;

    bool flashVisible = false;
    double flashWidth = 0;
    double flashOpacity = 0;

    bool sparklesVisible = false;
    double sparkleDistance = 0;
    double sparkleOpacity = 0;

    double stoneOpacity = 1;

    bool operator==(const PokemonThrowFrame&) const = default;
};

namespace PokemonThrowTimeline {

using Phase = PokemonEncounter::Phase;

// The ball flies for 0.65 s; the Pokémon shrinks into it until 1.1 s; the wobble starts at
// 1.2 s and repeats every 0.6 s while the throw is undecided.
constexpr double kFlight = 0.65;
constexpr double kAbsorbed = 1.1;
constexpr double kWobbleStart = 1.2;
constexpr double kWobblePeriod = 0.6;
constexpr double kWobbleLength = 0.35;
// Redraws while something moves: at most 30 a second.
constexpr int kFrameMs = 1000 / 30;

PokemonThrowFrame frame(Phase phase, bool stone, double t, double r, bool reduceMotion);

// The ball's turn at throw time t (degrees).
double ballRotation(Phase phase, double t, bool reduceMotion);

// Whether the picture still changes with time in this phase at these times; false once
// everything has come to rest (and always with reduce motion on or while waiting), so the
// panel stops redrawing.
bool moving(Phase phase, bool stone, double t, double r, bool reduceMotion);

} // namespace PokemonThrowTimeline
} // namespace nimbrel
