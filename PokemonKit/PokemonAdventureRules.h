#pragma once

#include "PokemonKit/PokemonSpecies.h"

#include <cstdint>

namespace nimbrel {

// Adventure set-up, the favoured biome's rotation and the shared grants. The rules themselves
// are members of PokemonProgress (prepareAdventure, refreshBiome, familyCandy, grantBalls,
// grantCandy, makeEgg, advanceResearch, obtain); this header holds what they share with
// other code.

namespace adventureRules {
// What the one-time set-up gives: berries and stones are set to these, not added.
inline constexpr qint64 kStartingBerries = 5;
inline constexpr qint64 kStartingStones = 1;
// Candy per copy already caught when the adventure is set up.
inline constexpr qint64 kStartingCandyPerCopy = 3;
// The favoured biome holds for 12 hours from the refresh that picked it.
inline constexpr double kBiomeRotationSeconds = 43'200;
// Eggs of species that are hard to catch (capture rate below this) need more catches.
inline constexpr qint64 kHardEggCaptureRate = 100;
inline constexpr qint64 kHardEggCatches = 10;
inline constexpr qint64 kEasyEggCatches = 5;
// 1 in 128 eggs holds a shiny.
inline constexpr std::uint64_t kEggShinyOdds = 128;
} // namespace adventureRules

// The family whose candy a species earns and spends: the smallest id of its evolution line
// that the catalogue itself holds, or the species' own id when the line names none of them.
// A line may name species that this catalogue lacks; keying candy by such an id would leave a
// candy key that the save check refuses, and with it every later save, so such ids are
// skipped. With a complete catalogue this is PokemonSpecies::candyFamily().
qint64 candyFamily(const PokemonSpecies& species, const PokemonCatalog& catalog);

} // namespace nimbrel
