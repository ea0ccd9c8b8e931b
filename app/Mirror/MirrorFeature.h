#pragma once

#include "app/FeatureKit/FeatureServices.h"

namespace nimbrel {

// Starts the camera mirror in the application: registers its pane, which needs the live settings
// alone. The camera runs while the island's mirror tab is shown (the tab's own session).
void startMirror(const FeatureServices& services);

} // namespace nimbrel
