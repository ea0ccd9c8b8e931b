#include "app/Pets/PetsFeature.h"

#include "app/Pets/PetStore.h"
#include "app/Shell/ShellServices.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"

namespace nimbrel {

void startPets(const FeatureServices& services) {
    PetStore& pets = PetStore::shared();
    services.island.petPackSelected = [&pets] {
        return pets.hasSelectedPack();
    };
    QObject::connect(&pets, &PetStore::changed, &services.islandChanged, &ShellEvents::changed);
    services.widgetPanes.registerPane(
        WidgetKind::pet,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Pets/Views/PetWidgetSettings.qml")), {}});
}

} // namespace nimbrel
