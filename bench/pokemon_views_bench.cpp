// CPU of the wild encounter's panel as the desktop shows it, under the current display (run
// it under Xvfb: the panel's pictures then live on the X server): the waiting Pokémon, whose
// frames were drawn once and are only swapped when its clip moves on; the same panel hidden,
// where nothing should cost anything; and a throw, whose steps are drawn up to 30 times a
// second until the result. Prints the share of one core.
#include "app/Pokemon/Encounters/PokemonEncounterPanel.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "bench/CpuShare.h"
#include "platform/IslandWindow/IslandWindowX11.h"
#include "platform/Time/Clock.h"
#include "platform/Time/RandomSource.h"
#include "platform/Time/Scheduler.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using nimbrel::bench::measure;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    // A store of its own over a temporary save file: the bench never touches the user's.
    QTemporaryDir dir;
    nimbrel::PokemonStore store(
        {nimbrel::Clock::system(), nimbrel::Scheduler::main(), nimbrel::RandomSource::system(),
         dir.path() + QStringLiteral("/collection.v1.json"),
         nimbrel::PokemonStore::bundledCatalog(), nimbrel::PokemonStore::bundledMegaCatalog()});
    store.summon(false);
    if (!store.encounter()) {
        std::fprintf(stderr, "no wild encounter could be made\n");
        return 1;
    }
    nimbrel::PokemonEncounterPanelWindow panel(store);
    nimbrel::islandwindow::prepare(&panel);
    // Reduce motion off whatever the desktop says: the figure is of the moving picture.
    panel.setReduceMotion(false);
    panel.setPosition(100, 100);
    panel.show();
    measure(1); // first pictures
    std::printf("pokemon panel: the Pokémon %s; pictures %s\n",
                panel.animating() ? "animates" : "stands still",
                panel.serverSide() ? "on the X server" : "painted by the application");
    std::printf("pokemon panel: waiting Pokémon shown: CPU %.2f %% of one core\n",
                measure(seconds));
    panel.hide();
    std::printf("pokemon panel: same panel hidden: CPU %.2f %% of one core\n",
                measure(seconds / 2));
    panel.show();
    measure(0.5);
    store.throwBall(nimbrel::PokemonBall::poke);
    // The ball flies, the Pokémon shrinks into it and the ball wobbles until the result.
    std::printf("pokemon panel: throw animation (3 s): CPU %.1f %% of one core\n", measure(3));
    return 0;
}
