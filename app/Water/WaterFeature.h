#pragma once

#include "app/Shell/FeatureServices.h"

#include <memory>

namespace nimbrel {

class WaterSound;

// The water reminder's part of the application.
struct WaterFeature {
    WaterFeature();
    ~WaterFeature();

    // The reminder's sound, for the pane's preview button.
    std::unique_ptr<WaterSound> sound;
};

// Makes the reminder's sound and registers the water widget's pane.
std::unique_ptr<WaterFeature> startWater(const FeatureServices& services);

} // namespace nimbrel
