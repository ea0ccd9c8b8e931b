#pragma once

#include <QtGlobal>

namespace nimbrel {

// Eggs and the side rewards of a wild catch. The rules are members of PokemonProgress
// (incubate, hatch, rewardWildCatch); this header holds the catch's candy.

namespace eggs {
// Candy that a wild catch gives the caught species' family: doubled by the pinap berry.
inline constexpr qint64 kCatchCandy = 3;
inline constexpr qint64 kPinapCatchCandy = 6;
} // namespace eggs

} // namespace nimbrel
