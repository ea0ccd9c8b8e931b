#include "app/Scenes/ScenesFeature.h"

#include "app/Scenes/IslandSceneStore.h"
#include "platform/Storage/Paths.h"

namespace nimbrel {

ScenesFeature::ScenesFeature() = default;
ScenesFeature::~ScenesFeature() = default;

std::unique_ptr<ScenesFeature> startScenes(const FeatureServices& services) {
    auto scenes = std::make_unique<ScenesFeature>();
    scenes->store = std::make_unique<IslandSceneStore>(
        services.http, services.defaults,
        IslandSceneStore::defaultOptions(Paths::current().appSupportDir()));
    return scenes;
}

} // namespace nimbrel
