#pragma once

#include "PokemonKit/PokemonExpansion.h"
#include "PokemonKit/PokemonRandom.h"
#include "PokemonKit/PokemonSpecies.h"

#include <QStringList>

namespace nimbrel {

// Gym challenges: a three-against-three battle that runs to its end at once. The rules are
// members of PokemonProgress (canChallenge, challengeGym); this header holds the battle's
// arithmetic so that it can be checked on its own.

namespace gymRules {
// A battle still open after this many attacks is lost.
inline constexpr qsizetype kTurnLimit = 120;
// Every attack takes at least this much.
inline constexpr qint64 kMinDamage = 5;
inline constexpr double kBonusFactor = 1.5;
// The first win at a gym adds its badge and these adventure berries.
inline constexpr qint64 kFirstBadgeBerries = 5;
} // namespace gymRules

// One side of a bout, from the catalogue entry's base stats: each stat the list reaches is
// clamped to 1..255, one it does not reach counts as 50.
struct PokemonGymFighter {
    qint64 speciesID = 0;
    QStringList types;
    qint64 maxHP = 110;     // stats[0] + 60: 61 to 315
    qint64 speed = 50;      // stats[5]
    qint64 attackTerm = 31; // stats[1] / 3 + 15: 15 to 100
    qint64 defenceTerm = 8; // stats[2] / 6: 0 to 42

    static PokemonGymFighter from(const PokemonSpecies& species);
};

// The roll of one attack: a real number uniform over the closed range 0.9 to 1.1. It is one
// bounded draw over 2^53 + 1 steps, so both ends can come up and a seeded generator replays
// every battle.
double gymRoll(PokemonRandomGenerator& random);

// The damage of one attack with the given roll: (bonus x (attack term - defence term)) x roll,
// truncated toward zero and raised to at least 5. The bonus is 1.5 for a challenger that has
// one of the gym's bonus types, 1.0 otherwise.
qint64 gymDamage(const PokemonGymFighter& attacker, const PokemonGymFighter& defender, bool bonus,
                 double roll);

} // namespace nimbrel
