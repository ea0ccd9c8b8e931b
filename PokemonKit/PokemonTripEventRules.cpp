// The fork after a trip, and what the island may show.
#include "PokemonKit/PokemonTripEventRules.h"

#include "PokemonKit/PokemonProgress.h"

#include <algorithm>

namespace nimbrel {

// Settles the pending event once. The id must be that of the stored event, so a late answer to an
// earlier one pays nothing, and a repeated answer fails because the event is cleared after the
// payment.
bool PokemonProgress::resolveTripEvent(const QUuid& id, bool explore) {
    if (!expansion.tripEvent || expansion.tripEvent->id != id)
        return false;
    const PokemonTripEvent event = *expansion.tripEvent;
    if (explore) {
        // The refusal leaves the event pending, so the safe route can still be chosen.
        if (!event.canExplore)
            return false;
        grantBalls(PokemonBall::great, tripEventRules::kExploreGreatBalls);
        grantCandy(event.family, tripEventRules::kExploreCandy);
    } else {
        adventure.berries += tripEventRules::kSafeRouteBerries;
    }
    expansion.tripEvent.reset();
    return true;
}

// Computed from albums and badges at each call, with no unlocked flag stored. The forest album
// opens the cave; the forest background itself is free.
bool PokemonProgress::backgroundUnlocked(PokemonBiome biome) const {
    switch (biome) {
    case PokemonBiome::forest:
        return true;
    case PokemonBiome::coast:
        return expansion.albums.contains(PokemonAlbum::starters);
    case PokemonBiome::mountain:
        return !expansion.badges.empty();
    case PokemonBiome::cave:
        return expansion.albums.contains(PokemonAlbum::forest);
    }
    return false;
}

bool PokemonProgress::decorationUnlocked(PokemonDecoration decoration) const {
    switch (decoration) {
    case PokemonDecoration::leaves:
        return true;
    case PokemonDecoration::flowers:
        // Hearts of a collected variant: the buddy rank good.
        return std::any_of(caught.begin(), caught.end(), [&](const PokemonCatch& c) {
            // A variant without an entry counts as 0 hearts.
            return adventure.hearts.value(c.id(), 0) >= tripEventRules::kFlowersHearts;
        });
    case PokemonDecoration::stars:
        return expansion.albums.contains(PokemonAlbum::eevee) ||
               std::any_of(expansion.trails.begin(), expansion.trails.end(),
                           [](const PokemonLegendTrail& t) { return t.completed; });
    }
    return false;
}

bool PokemonProgress::decorate(PokemonBiome background, PokemonDecoration decoration) {
    // Both parts are tested before either is written, so a refusal leaves the old look whole.
    if (!backgroundUnlocked(background) || !decorationUnlocked(decoration))
        return false;
    expansion.background = background;
    expansion.decoration = decoration;
    return true;
}

} // namespace nimbrel
