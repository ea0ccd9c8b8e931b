#pragma once

#include "PokemonKit/PokemonAdventure.h"
#include "PokemonKit/PokemonBall.h"
#include "PokemonKit/PokemonDate.h"
#include "PokemonKit/PokemonGoals.h"
#include "PokemonKit/PokemonRandom.h"
#include "PokemonKit/PokemonSpecies.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <set>

namespace nimbrel {

// The live wild encounter that waits on the desktop; never saved.
// waiting -> (beginThrow) throwing -> (resolve) caught | escaped; nothing leads back.
struct PokemonEncounter {
    enum class Phase { waiting, throwing, caught, escaped };

    QUuid id;
    PokemonIdentity pokemon;
    std::optional<QString> stoneID; // set for a mega-stone encounter
    PokemonDate expiresAt;
    std::optional<PokemonBerry> berry;
    PokemonBall ball = PokemonBall::poke;
    std::optional<PokemonDate> throwStartedAt;
    std::optional<PokemonDate> resolvedAt;
    Phase phase = Phase::waiting;

    PokemonEncounter() = default;
    // A new encounter that expires `lifetimeSeconds` after `now`.
    PokemonEncounter(const PokemonIdentity& pokemon, const std::optional<QString>& stoneID,
                     PokemonDate now, double lifetimeSeconds, UuidSource& uuids);

    // Refused for a mega-stone encounter, outside `waiting`, or from `expiresAt` on.
    bool selectBerry(std::optional<PokemonBerry> berry, PokemonDate now);
    // Refused outside `waiting` or from `expiresAt` on.
    bool beginThrow(PokemonBall ball, PokemonDate now);
    // Refused unless a ball is in the air.
    bool resolve(bool success, PokemonDate now);

    bool operator==(const PokemonEncounter&) const = default;
};

// The weighted draw of the next wild species.
namespace PokemonRules {

// The product of four factors, each 1 unless its condition holds: 3 when the species matches
// the given biome, 2 when it is not owned, 2 when it matches the lure biome, 2 when it
// matches the outbreak biome. Between 1 and 24.
qint64 withinTierWeight(const PokemonSpecies& species, std::optional<PokemonBiome> biome,
                        bool owned, std::optional<PokemonBiome> lure,
                        std::optional<PokemonBiome> outbreak);

// Picks a tier among the pool's non-empty tiers by their weights, then a species of that tier
// by its within-tier weight (tripled for `preferredSpecies`), then shininess at 1 in 128:
// exactly three bounded draws, in that order. Nothing, and no draw, for an empty pool.
std::optional<PokemonIdentity>
choose(const QList<PokemonSpecies>& pool, std::optional<PokemonBiome> biome,
       const std::set<qint64>& ownedSpecies, std::optional<PokemonBiome> lure,
       std::optional<PokemonBiome> outbreak, const std::set<qint64>& preferredSpecies,
       PokemonRandomGenerator& random);

} // namespace PokemonRules
} // namespace nimbrel
