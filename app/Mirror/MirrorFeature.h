#pragma once

#include "app/Shell/FeatureServices.h"

namespace nimbrel {

// The camera mirror's part of the application: its pane, which needs the live settings
// alone. The camera runs while the island's mirror tab is shown (the tab's own session).
void startMirror(const FeatureServices& services);

} // namespace nimbrel
