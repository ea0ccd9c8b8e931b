#pragma once

#include "app/FeatureKit/FeatureServices.h"

namespace nimbrel {

// Starts the desktop pets in the application, all of them in the shared pet store: the island
// asks the store whether its pet can show (and looks again when the store changes), and the
// pet's pane, registered here, edits the pet and picks it from the installed and bundled
// packs.
void startPets(const FeatureServices& services);

} // namespace nimbrel
