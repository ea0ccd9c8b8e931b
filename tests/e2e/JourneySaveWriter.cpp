// Writes a collection save whose trip has come back, through the game's own store and rules,
// for the journey end-to-end script to put in place before the program starts: Bulbasaur and
// Charmander caught, Bulbasaur sent to the forest (one hour) three hours ago.
// Usage: nimbrel_journey_save <save file>
#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "platform/Time/RandomSource.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace nimbrel;
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: nimbrel_journey_save <save file>\n", stderr);
        return 2;
    }
    ManualClock clock(QDateTime::currentDateTimeUtc().addSecs(-3 * 3600));
    ManualScheduler scheduler(clock);
    SeededRandom random(2026);
    PokemonStore store({clock, scheduler, random, QString::fromLocal8Bit(argv[1]),
                        PokemonStore::bundledCatalog(), PokemonStore::bundledMegaCatalog(),
                        QTimeZone::utc()});
    const bool caught = store.commit([&](PokemonProgress& p) {
        for (const PokemonIdentity pokemon : {PokemonIdentity{1, false}, PokemonIdentity{4, false}})
            p.record(pokemon, true, store.now(), PokemonCalendar::utc());
        return true;
    });
    store.startTrip({PokemonIdentity{1, false}}, PokemonBiome::forest);
    if (!caught || !store.progress().adventure.expedition) {
        std::fputs("the trip could not be prepared\n", stderr);
        return 1;
    }
    return 0;
}
