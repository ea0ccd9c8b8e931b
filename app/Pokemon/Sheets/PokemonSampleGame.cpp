/*
 * Lays a fixed sample game over a copy of the store's progress and returns the copy, leaving the
 * store itself unchanged. Catches come first, dated backwards from the store's clock, then the
 * goals, buddy, research and eggs, and last the trip in the state asked for. The caller has to
 * publish the result for it to show.
 */
#include "app/Pokemon/Sheets/PokemonSampleGame.h"

#include "app/Pokemon/Store/PokemonStore.h"

#include <QUuid>

namespace nimbrel::PokemonSampleGame {

PokemonProgress progress(const PokemonStore& store, Trip trip) {
    PokemonProgress p = store.progress();
    const PokemonCalendar calendar = PokemonCalendar::utc();
    const PokemonDate now = store.now();
    // Starts forty hours back and moves ten minutes per catch. The 57 catches below take nine and
    // a half hours, so the last lies 30.5 hours before now and none falls in the future.
    double when = now.secondsSinceReference() - 40 * 3600;
    for (qint64 id = 1; id <= 151; id += 3)
        p.record({id, false}, true, PokemonDate(when += 600), calendar);
    // The first loop has already recorded all of these numbers, so they become spare copies.
    // Number 25 ends with three plain ones.
    for (qint64 id : {25, 25, 133, 4, 7})
        p.record({id, false}, true, PokemonDate(when += 600), calendar);
    p.record({25, true}, true, PokemonDate(when += 600), calendar);

    p.goals.trackedAlbum = PokemonAlbum::ocean;
    p.goals.lureAlbum = PokemonAlbum::ocean;
    p.goals.lureRemaining = 6;
    p.terrain = PokemonTerrain::water;
    p.adventure.berries = 8;
    p.adventure.evolutionStones = 1;

    p.adventure.buddy = PokemonIdentity{25, true};
    // The nickname and the hearts are filed under the same key, which spells the shiny 25 chosen
    // as buddy above.
    p.adventure.nicknames.insert(QStringLiteral("25-shiny"), QStringLiteral("Sparky"));
    p.adventure.hearts.insert(QStringLiteral("25-shiny"), 34);

    for (qsizetype i = 0; i < p.adventure.research.size(); ++i) {
        PokemonResearchCard& card = p.adventure.research[i];
        // The first card is complete and claimed, the second complete but unclaimed and the others
        // untouched, so one round shows three states.
        if (i == 0) {
            card.progress = target(card.kind);
            card.claimed = true;
        } else if (i == 1) {
            card.progress = target(card.kind);
        } else {
            card.progress = 0;
        }
    }
    p.adventure.stamps = 4;
    p.adventure.researchRound = 2;

    p.adventure.eggs.clear();
    PokemonEgg incubating;
    incubating.id = QUuid(QStringLiteral("{6f1c2b8e-0000-4000-8000-000000000001}"));
    incubating.pokemon = {1, false};
    incubating.requiredCatches = 10;
    incubating.caughtCount = 4;
    PokemonEgg ready;
    ready.id = QUuid(QStringLiteral("{6f1c2b8e-0000-4000-8000-000000000002}"));
    ready.pokemon = {147, true};
    ready.requiredCatches = 5;
    ready.caughtCount = 5;
    p.adventure.eggs = {incubating, ready};
    // The incubating egg is named by its id. It stands at 4 of 10 catches, while the other has
    // reached its 5 of 5.
    p.adventure.incubating = incubating.id;

    PokemonExpedition expedition;
    expedition.id = QUuid(QStringLiteral("{6f1c2b8e-0000-4000-8000-000000000003}"));
    expedition.biome = PokemonBiome::coast;
    expedition.party = {{7, false}, {25, false}, {133, false}};
    expedition.matchingCount = 1;
    expedition.reward.greatBalls = 2;
    expedition.reward.berries = 2;
    expedition.reward.candyFamily = 7;
    expedition.reward.candy = 6;
    // A trip lasts its destination's hours, as the game's save allows.
    const double length = 3600.0 * double(hours(expedition.biome));
    // Cleared ahead of the switch, so an event left in the copied progress survives in no state
    // and only the event case sets one.
    p.expansion.tripEvent.reset();
    switch (trip) {
    case Trip::underWay:
        // Leaves half the trip plus 125 seconds to go, which for a four-hour trip is 7,325
        // seconds. The start is reckoned back from the end, so the span is exactly the trip's
        // length.
        expedition.readyAt = now.addingSeconds(length / 2 + 125);
        expedition.startedAt = expedition.readyAt.addingSeconds(-length);
        p.adventure.expedition = expedition;
        break;
    case Trip::finished:
        expedition.readyAt = now.addingSeconds(-60);
        expedition.startedAt = expedition.readyAt.addingSeconds(-length);
        p.adventure.expedition = expedition;
        break;
    case Trip::event:
        p.adventure.expedition.reset();
        p.expansion.tripEvent =
            PokemonTripEvent{expedition.id, PokemonBiome::cave, 41, /*canExplore=*/true};
        break;
    case Trip::planning:
        p.adventure.expedition.reset();
        break;
    }
    p.adventure.tripsCompleted = 3;
    return p;
}

} // namespace nimbrel::PokemonSampleGame
