#pragma once

#include "PokemonKit/PokemonEnum.h"
#include "PokemonKit/PokemonSpecies.h"

#include <QList>
#include <QString>

namespace nimbrel {

// The balls. The Poké Ball is free and unlimited; the three premium balls are held in
// numbers and come from rewards or from exchanging duplicate copies.
enum class PokemonBall { poke, great, ultra, master };
template <> struct PokemonTextEnum<PokemonBall> {
    static constexpr std::array cases{
        std::pair{PokemonBall::poke, "poke"}, std::pair{PokemonBall::great, "great"},
        std::pair{PokemonBall::ultra, "ultra"}, std::pair{PokemonBall::master, "master"}};
};

// great, ultra, master.
QList<PokemonBall> premiumBalls();
// "Poké Ball", "Great Ball", "Ultra Ball", "Master Ball" in every language.
QString name(PokemonBall ball);
// Duplicate copies given for one exchange batch: 0, 1, 2, 50.
qint64 exchangeCost(PokemonBall ball);
// Balls received for one batch: 1, 2, 1, 1.
qint64 exchangeYield(PokemonBall ball);
double multiplier(PokemonBall ball);
// The ball's chance for the base chance p: 1 for the Master Ball; otherwise
// 1 - (1 - p)^e with p clamped into 0 to 1 (undefined counts as 0) and e = 1, 1.5, 2.
// The legendary flag does not change the result.
double probability(PokemonBall ball, double base, bool legendary);

// One line of a duplicate exchange: copies of a variant to give away.
struct PokemonExchangeItem {
    PokemonIdentity pokemon;
    qint64 count = 0;

    QString id() const { return pokemon.id(); }
    bool operator==(const PokemonExchangeItem&) const = default;
};

} // namespace nimbrel
