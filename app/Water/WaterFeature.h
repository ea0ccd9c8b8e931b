#pragma once

#include "app/FeatureKit/FeatureServices.h"

#include <memory>

namespace nimbrel {

class WaterSound;

// Starts the water reminder in the application: makes the reminder's sound and registers the
// water widget's pane, which plays it from its preview button.
std::unique_ptr<WaterSound> startWater(const FeatureServices& services);

} // namespace nimbrel
