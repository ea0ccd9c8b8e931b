#include "app/Aquarium/AquariumFeature.h"

#include "app/Aquarium/AquariumGame.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"

namespace nimbrel {

AquariumFeature::AquariumFeature() = default;
AquariumFeature::~AquariumFeature() = default;

std::unique_ptr<AquariumFeature> startAquarium(const FeatureServices& services) {
    auto aquarium = std::make_unique<AquariumFeature>();
    services.widgetPanes.registerPane(
        WidgetKind::aquarium,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Aquarium/AquariumWidgetSettings.qml")),
         [feature = aquarium.get()] {
             return QVariantMap{
                 {QStringLiteral("game"), QVariant::fromValue<QObject*>(feature->game.get())}};
         }});
    return aquarium;
}

void AquariumFeature::startBehindFirstFrame(const FeatureServices& services) {
    game = std::make_unique<AquariumGame>(AquariumGame::Deps{
        services.defaults, services.clock, services.scheduler, services.random});
    game->start();
}

} // namespace nimbrel
