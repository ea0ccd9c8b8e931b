#pragma once

#include "app/Aquarium/AquariumGame.h"
#include "app/FeatureKit/FeatureServices.h"

#include <memory>

namespace nimbrel {

// What the aquarium holds in the application.
struct AquariumFeature {
    // Makes the game, which loads its tank, pays for the time away and ticks from now on. It
    // writes the store it shares with the settings at most once a minute, and at quit.
    void startBehindFirstFrame(const FeatureServices& services);

    // Null until started.
    std::unique_ptr<AquariumGame> game;
};

// Registers the aquarium's pane, which edits the game once it has started. The Widgets page
// does not list the aquarium (its kind is never available), so the pane is built only where
// something selects the kind directly.
std::unique_ptr<AquariumFeature> startAquarium(const FeatureServices& services);

} // namespace nimbrel
