#pragma once

#include "PokemonKit/PokemonSpecies.h"
#include "app/FeatureKit/FeatureServices.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Encounters/PokemonDesktopController.h"
#include "app/Pokemon/Encounters/PokemonEncounterWindow.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/UserPresence/UserPresence.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QQmlEngine;

namespace nimbrel {

class CompositorMonitor;

// What the collection game needs of the islands, which exist by the time it starts.
struct PokemonIslands {
    // The engine the wild Pokémon's panel takes its view from.
    QQmlEngine& engine;
    // Whether a compositing manager runs; null without a monitor (one is assumed).
    CompositorMonitor* compositor = nullptr;
    // The islands' controller: the game's connections to the islands end with it.
    QObject& controller;
    // Hands the game's store on to every island's open panes.
    std::function<void(QObject* store)> showStore;
    // Every island's window, which holds the island closed and open (every pane, the welcome
    // too), on the desktop.
    std::function<QList<QRectF>()> windows;
    // A first catch of a variant: the islands peek.
    std::function<void(PokemonIdentity pokemon)> captured;
    // Shows a gift file that was opened before the game started.
    std::function<void()> showPendingGift;
};

// What the collection game holds in the application.
struct PokemonFeature {
    // Starts the game's store and the wild Pokémon on the desktop; once the first frame is
    // shown, since the closed island draws neither and the store waits for the game's
    // catalogue, read on a worker until then.
    void startBehindFirstFrame(const FeatureServices& services, const PokemonIslands& islands);

    // Where the Pokédex stands; kept for the life of the process, so closing the island or
    // rebuilding its windows leaves it as it was. The islands' views read it, so it goes
    // after them.
    std::unique_ptr<PokemonDexNavigation> navigation;
    // Wild encounters on the desktop while the user is at the computer.
    std::unique_ptr<IdleTime> idle;
    std::unique_ptr<SessionPresence> presence;
    // The game's store, once the game has started; null before.
    PokemonStore* store = nullptr;
    // Shows a gift file in the game; empty until the game has started.
    std::function<void(const QString& path)> previewGift;
    // The wild Pokémon's panel; its view comes from the islands' engine.
    std::unique_ptr<PokemonEncounterWindow> encounterWindow;
    std::unique_ptr<PokemonDesktopController> desktop;
};

// Keeps where the Pokédex stands from now on (the island asks it to open the Pokédex or the
// album) and registers the game's pane. The game itself starts behind the first frame.
std::unique_ptr<PokemonFeature> startPokemon(const FeatureServices& services);

} // namespace nimbrel
