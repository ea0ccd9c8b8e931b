#pragma once

#include <QtGlobal>

namespace nimbrel {

// The biome lure, the outbreak and the next wild encounter. The rules are members of
// PokemonProgress (activateLure, activateOutbreak, encounterWeight, nextWildEncounter); the
// weighted draw itself is PokemonRules::choose.

namespace wildRules {
// Both boosts favour one biome's species for the next 10 drawn wild encounters.
inline constexpr qint64 kBoostEncounters = 10;
// A lure costs 3 adventure berries; an outbreak is free but starts at most every 12 hours.
inline constexpr qint64 kLureBerryCost = 3;
inline constexpr double kOutbreakCooldownSeconds = 43'200;
} // namespace wildRules

} // namespace nimbrel
