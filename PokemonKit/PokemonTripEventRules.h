#pragma once

#include <QtGlobal>

namespace nimbrel {

// The fork after a trip, and the island's background and decoration. The rules are members
// of PokemonProgress (resolveTripEvent, backgroundUnlocked, decorationUnlocked, decorate);
// the save check applies the same unlock conditions to the stored look.

namespace tripEventRules {
// The safe route pays berries; exploring needs a party member that matched the trip's biome
// and pays great balls and candy of the trip's family.
inline constexpr qint64 kSafeRouteBerries = 2;
inline constexpr qint64 kExploreGreatBalls = 2;
inline constexpr qint64 kExploreCandy = 3;
// A variant with this many hearts (the buddy rank good) opens the flowers decoration.
inline constexpr qint64 kFlowersHearts = 5;
} // namespace tripEventRules

} // namespace nimbrel
