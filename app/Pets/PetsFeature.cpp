/*
 * Connects the shared pet store to the island and registers the pet's settings pane.
 */
#include "app/Pets/PetsFeature.h"

#include "app/FeatureKit/ShellServices.h"
#include "app/Pets/PetStore.h"
#include "app/WidgetSettings/WidgetKind.h"

namespace nimbrel {

void startPets(const FeatureServices& services) {
    PetStore& pets = PetStore::shared();
    services.island.petPackSelected = [&pets] {
        return pets.hasSelectedPack();
    };
    // Signal to signal: each store change is passed on as the shell's own changed().
    QObject::connect(&pets, &PetStore::changed, &services.islandChanged, &ShellEvents::changed);
    services.registerPane(WidgetKind::pet, "Pets/Views/PetWidgetSettings.qml");
}

} // namespace nimbrel
