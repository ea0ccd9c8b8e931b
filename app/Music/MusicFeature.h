#pragma once

#include "app/FeatureKit/FeatureServices.h"

#include <memory>

namespace nimbrel {

class MusicController;

// Starts the music in the application: makes and starts the now-playing controller, which
// answers the island's now-playing title, and registers the music pane.
std::unique_ptr<MusicController> startMusic(const FeatureServices& services);

} // namespace nimbrel
