/*
 * Gives each ball its label, its exchange terms and its effect on a catch. The functions keep no
 * state and depend only on their arguments, so they can be called in any order. The powers used in
 * probability repeat the great and ultra values of multiplier, so the two have to be changed
 * together.
 */
#include "PokemonKit/PokemonBall.h"

#include <cmath>

namespace nimbrel {

QList<PokemonBall> premiumBalls() {
    return {PokemonBall::great, PokemonBall::ultra, PokemonBall::master};
}

QString name(PokemonBall ball) {
    switch (ball) {
    case PokemonBall::poke:
        return QStringLiteral("Poké Ball");
    case PokemonBall::great:
        return QStringLiteral("Great Ball");
    case PokemonBall::ultra:
        return QStringLiteral("Ultra Ball");
    case PokemonBall::master:
        return QStringLiteral("Master Ball");
    }
    return {};
}

qint64 exchangeCost(PokemonBall ball) {
    switch (ball) {
    case PokemonBall::poke:
        return 0;
    case PokemonBall::great:
        return 1;
    case PokemonBall::ultra:
        return 2;
    case PokemonBall::master:
        return 50;
    }
    return 0;
}

qint64 exchangeYield(PokemonBall ball) {
    return ball == PokemonBall::great ? 2 : 1;
}

double multiplier(PokemonBall ball) {
    switch (ball) {
    case PokemonBall::great:
        return 1.5;
    case PokemonBall::ultra:
        return 2.0;
    case PokemonBall::poke:
    case PokemonBall::master:
        break;
    }
    return 1.0;
}

double probability(PokemonBall ball, double base, bool /*legendary*/) {
    // This comes before the base is looked at, so even a base of 0 gives certainty.
    if (ball == PokemonBall::master)
        return 1.0;
    // NaN fails both comparisons and so lands on 0.
    const double p = base > 0 ? (base < 1 ? base : 1.0) : 0.0;
    // The chance of failing is raised to a power, which keeps the result within 0 and 1. A base of
    // 0.3 gives about 0.41 here and 0.51 for ultra.
    if (ball == PokemonBall::great)
        return 1.0 - std::pow(1.0 - p, 1.5);
    if (ball == PokemonBall::ultra)
        return 1.0 - std::pow(1.0 - p, 2.0);
    // 1 - (1 - p) need not give p back exactly in floating point; the Poké Ball keeps it.
    return p;
}

} // namespace nimbrel
