#pragma once

#include "PokemonKit/PokemonExpansion.h"
#include "PokemonKit/PokemonTerrain.h"

namespace nimbrel {

// Albums, the album lure and the legend trails. The rules are members of PokemonProgress
// (albumCount, claimAlbum, pinTarget, trail, trailProgress, advanceTrail, takeLegendEncounter,
// finishLegendCatch, trackAlbum, missingSpecies, suggestedTerrain, albumLureTargets,
// activateAlbumLure, cancelAlbumLure, useAlbumReward); this header holds the album
// properties and values they share.

// Where the album's species live: all for starters and eevee, forest, water for ocean, and
// the terrain of the same name for the others.
PokemonTerrain terrain(PokemonAlbum album);
// The five albums that reward an island scene (ocean, mountain, volcano, cave, meadow); the
// other three open a background or a decoration instead.
bool isTerrainAlbum(PokemonAlbum album);

// What the current stage of a legend trail asks for, and how much of it is done.
struct PokemonTrailProgress {
    qint64 value = 0;
    qint64 goal = 0;
    bool operator==(const PokemonTrailProgress&) const = default;
};

namespace albumRules {
// A claimed terrain album gives 3 ultra balls, 3 adventure berries, 2 razz and 2 pinap.
inline constexpr qint64 kRewardUltraBalls = 3;
inline constexpr qint64 kRewardAdventureBerries = 3;
inline constexpr qint64 kRewardEachBerry = 2;
// The album lure costs 3 adventure berries and lasts 10 wild encounters.
inline constexpr qint64 kLureBerryCost = 3;
inline constexpr qint64 kLureEncounters = 10;
// Every legend encounter after a trail's first costs 5 adventure berries; a trail keeps count
// of at most a million of them.
inline constexpr qint64 kLegendRetryBerries = 5;
inline constexpr qint64 kMaxLegendEncounters = 1'000'000;
inline constexpr qint64 kLegendStage = 3;
} // namespace albumRules

} // namespace nimbrel
