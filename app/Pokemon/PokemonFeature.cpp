#include "app/Pokemon/PokemonFeature.h"

#include "app/FeatureKit/ShellServices.h"
#include "app/FileTray/TrayActions.h"
#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"
#include "app/WidgetSettings/WidgetKind.h"
#include "platform/IslandWindow/CompositorMonitor.h"

#include <QDBusConnection>

namespace nimbrel {

std::unique_ptr<PokemonFeature> startPokemon(const FeatureServices& services) {
    auto pokemon = std::make_unique<PokemonFeature>();
    pokemon->navigation = std::make_unique<PokemonDexNavigation>();
    services.island.openPokemon = [navigation = pokemon->navigation.get()](bool album) {
        navigation->openPokemon(album);
    };
    services.registerPane(WidgetKind::pokemon, "Pokemon/Island/PokemonWidgetSettings.qml");
    return pokemon;
}

void PokemonFeature::startBehindFirstFrame(const FeatureServices& services,
                                           const PokemonIslands& islands) {
    // The collection game: the store follows the game switch, and a gift file opened with
    // the application is handed to it.
    PokemonStore& game = PokemonStore::shared();
    store = &game;
    observe(&services.settings, &Settings::pokemonEnabled, &Settings::pokemonEnabledChanged,
            &services.owner, [&game](bool on) { game.setEnabled(on); });
    previewGift = [&game](const QString& path) {
        game.previewGiftFile(path);
    };
    // A gift file is sent from the file manager: "Show in folder" selects it there.
    game.setDesktopHooks({{}, {}, [](const QString& file) {
                              TrayActions::showInFolder(QUrl::fromLocalFile(file));
                          }});
    // The islands hand the store on to their open panes.
    islands.showStore(&game);
    // Wild Pokémon on the desktop while the user is at the computer.
    idle = createX11IdleTime();
    presence =
        createLogindSessionPresence(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    encounterWindow = std::make_unique<PokemonEncounterWindow>(islands.engine, game);
    desktop = std::make_unique<PokemonDesktopController>(PokemonDesktopController::Deps{
        game, services.clock, services.scheduler, services.random, idle.get(), *encounterWindow});
    QObject::connect(presence.get(), &SessionPresence::awayChanged, desktop.get(),
                     [this](bool away) { desktop->setPaused(away); });
    // The encounter's windows follow screen changes by themselves (PokemonEncounterWindow).
    // Without a compositing manager the wild Pokémon's panel shows only the Pokémon's own
    // pixels (no monitor: one is assumed).
    if (CompositorMonitor* compositor = islands.compositor) {
        encounterWindow->setClipped(!compositor->compositing());
        QObject::connect(compositor, &CompositorMonitor::compositingChanged, &services.owner,
                         [this](bool compositing) { encounterWindow->setClipped(!compositing); });
    }
    // A wild Pokémon lands clear of every island's window.
    desktop->setKeepClear(islands.windows);
    // A first catch of a variant peeks the islands.
    QObject::connect(&game, &PokemonStore::newCapture, &islands.controller, islands.captured);
    // A gift file opened before the game started is shown now.
    islands.showPendingGift();
    desktop->start();
    if (presence->away())
        desktop->setPaused(true);
}

} // namespace nimbrel
