#pragma once

#include <QtGlobal>

namespace nimbrel {

// Gifts between players: giving a spare copy, checking and accepting an arriving gift, and
// the ledger's consistency. The rules are members of PokemonProgress (createGift, checkGift,
// receiveGift, validGifts); unlike the other rules they throw PokemonGiftError so that the
// store can tell the player why.

namespace gifting {
// The ledger keeps at most this many gifts in each direction; the rules refuse the next one
// and the save check refuses a ledger with more.
inline constexpr qsizetype kMaxGiftsPerDirection = 1'000;
} // namespace gifting

} // namespace nimbrel
