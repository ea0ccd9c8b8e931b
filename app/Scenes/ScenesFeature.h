#pragma once

#include "app/FeatureKit/FeatureServices.h"

#include <memory>

namespace nimbrel {

class SceneStore;

// Starts the background scenes in the application: the store of the video scenes of the
// island's background, downloaded when chosen, over the application's support folder; the
// settings window's background chooser and the lock screen offer them too.
std::unique_ptr<SceneStore> startScenes(const FeatureServices& services);

} // namespace nimbrel
