#include "app/Scenes/ScenesFeature.h"

#include "app/Scenes/IslandSceneStore.h"
#include "platform/Storage/Paths.h"

namespace nimbrel {

std::unique_ptr<IslandSceneStore> startScenes(const FeatureServices& services) {
    return std::make_unique<IslandSceneStore>(
        services.http, services.defaults,
        IslandSceneStore::defaultOptions(Paths::current().appSupportDir()));
}

} // namespace nimbrel
