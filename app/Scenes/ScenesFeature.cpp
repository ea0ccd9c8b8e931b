/*
 * Builds the island's scene store, using one library both as the store's catalogue and as the
 * source of its default options.
 */
#include "app/Scenes/ScenesFeature.h"

#include "app/Scenes/IslandScene.h"
#include "app/Scenes/SceneStore.h"
#include "platform/Storage/Paths.h"

namespace nimbrel {

std::unique_ptr<SceneStore> startScenes(const FeatureServices& services) {
    return std::make_unique<SceneStore>(
        IslandScenes::library(), services.http, services.defaults,
        SceneStore::defaultOptions(IslandScenes::library(), Paths::current().appSupportDir()));
}

} // namespace nimbrel
