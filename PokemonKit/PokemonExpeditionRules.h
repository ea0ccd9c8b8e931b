#pragma once

#include <QtGlobal>

#include <cstdint>

namespace nimbrel {

// Trips ("expeditions"). The rules are members of PokemonProgress (startExpedition,
// claimExpedition); this header holds the numbers of a trip's reward, which is fixed when the
// trip starts from the count m of party members that suit the biome.

namespace expeditions {
inline constexpr qsizetype kMaxParty = 3;
// m + 1 great balls, an ultra ball when m > 0, m + 2 berries, 3m + 6 candy.
inline constexpr qint64 kBaseGreatBalls = 1;
inline constexpr qint64 kBaseBerries = 2;
inline constexpr qint64 kBaseCandy = 6;
inline constexpr qint64 kCandyPerMatch = 3;
// An evolution stone at 1 in 3, and at 1 in 2 the chance of an egg.
inline constexpr std::uint64_t kStoneOdds = 3;
inline constexpr std::uint64_t kEggOdds = 2;
// A reward's egg joins the bag only while it holds fewer than this many.
inline constexpr qsizetype kMaxEggs = 6;
} // namespace expeditions

} // namespace nimbrel
