/*
 * Registers the aquarium's pane first and makes the game later; the pane's callback reads the game
 * pointer when it runs, so before startBehindFirstFrame it hands out null.
 */
#include "app/Aquarium/AquariumFeature.h"

#include "app/WidgetSettings/WidgetKind.h"

namespace nimbrel {

std::unique_ptr<AquariumFeature> startAquarium(const FeatureServices& services) {
    auto aquarium = std::make_unique<AquariumFeature>();
    // The callback keeps a raw pointer, so the feature must outlive its use.
    services.registerPane(
        WidgetKind::aquarium, "Aquarium/AquariumWidgetSettings.qml", [feature = aquarium.get()] {
            return QVariantMap{
                {QStringLiteral("game"), QVariant::fromValue<QObject*>(feature->game.get())}};
        });
    return aquarium;
}

void AquariumFeature::startBehindFirstFrame(const FeatureServices& services) {
    game = std::make_unique<AquariumGame>(
        AquariumGame::Deps{services.defaults, services.clock, services.scheduler, services.random});
    game->start();
}

} // namespace nimbrel
