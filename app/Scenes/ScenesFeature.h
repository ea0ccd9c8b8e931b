#pragma once

#include "app/Shell/FeatureServices.h"

#include <memory>

namespace nimbrel {

class IslandSceneStore;

// The background scenes' part of the application.
struct ScenesFeature {
    ScenesFeature();
    ~ScenesFeature();

    // The video scenes of the island's background, downloaded when chosen; the settings
    // window's background chooser and the lock screen offer them too.
    std::unique_ptr<IslandSceneStore> store;
};

// Makes the scene store over the application's support folder.
std::unique_ptr<ScenesFeature> startScenes(const FeatureServices& services);

} // namespace nimbrel
