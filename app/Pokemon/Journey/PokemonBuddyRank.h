#pragma once

#include "PokemonKit/PokemonGoals.h"

#include <QString>

namespace nimbrel {

// How a buddy rank reads on screen: the journey's buddy page and milestones card, and the
// island's Pokémon tile.
namespace PokemonBuddyRanks {
// "New buddy", "Good buddy", "Great buddy", "Best buddy", in the interface language.
QString title(PokemonBuddyRank rank);
// heart.fill for the first two ranks, heart.circle.fill, then rosette.
QString icon(PokemonBuddyRank rank);
} // namespace PokemonBuddyRanks

} // namespace nimbrel
