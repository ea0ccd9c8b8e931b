/*
 * Builds four sample games in a temporary folder, pairs them with journey pages as cells, and has
 * one QML view draw them all into a PNG. `sampleProgress` writes the state a game should show, and
 * `render` owns everything else and runs the steps in order. The QML side receives bare object
 * pointers, so the stores and navigations are declared before the engine and the root item: locals
 * are destroyed in reverse order, and the view goes first. A failure at a checked step logs a
 * warning and ends with status 1.
 */
#include "app/Pokemon/JourneyContactSheet.h"

#include "app/Pokemon/PokemonDexNavigation.h"
#include "app/Pokemon/PokemonLog.h"
#include "app/Pokemon/PokemonStore.h"
#include "app/Settings/Settings.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Snapshot/ItemSnapshot.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "platform/Time/RandomSource.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

#include <memory>

namespace nimbrel::JourneyContactSheet {

namespace {

const QUrl kSheetView(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/JourneyContactSheet.qml"));

// What the trips page shows in a cell.
enum class Trip { underWay, finished, event };

// A player some days in: half of generation 1 with a few shiny ones, a tracked album with its
// lure running, a named buddy with hearts, a research round part done, an egg incubating and
// one ready, and a trip.
PokemonProgress sampleProgress(const PokemonStore& store, Trip trip) {
    // Starting from the store's own progress keeps whatever a new game already holds, such as the
    // research cards adjusted below, instead of building a record from nothing.
    PokemonProgress p = store.progress();
    const PokemonCalendar calendar = PokemonCalendar::utc();
    const PokemonDate now = store.now();
    // The records run forward from 40 hours ago in steps of 600 s. The loop makes 51 of them and
    // the lines after it 6 more, so the last falls 57 × 600 s = 9.5 hours later, 30.5 hours before
    // `now`. No record lies in the future.
    double when = now.secondsSinceReference() - 40 * 3600;
    for (qint64 id = 1; id <= 151; id += 3)
        p.record({id, false}, true, PokemonDate(when += 600), calendar);
    // The loop above already recorded these ids (133 = 1 + 3 × 44), so these are repeats. Number
    // 25 appears twice here and ends up recorded three times in its normal form.
    for (qint64 id : {25, 25, 133, 4, 7})
        p.record({id, false}, true, PokemonDate(when += 600), calendar);
    // The buddy chosen below is this shiny variant, so it has to be in the record too.
    p.record({25, true}, true, PokemonDate(when += 600), calendar);

    p.goals.trackedAlbum = PokemonAlbum::ocean;
    p.goals.lureAlbum = PokemonAlbum::ocean;
    p.goals.lureRemaining = 6;
    p.terrain = PokemonTerrain::water;
    p.adventure.berries = 8;
    p.adventure.evolutionStones = 1;

    p.adventure.buddy = PokemonIdentity{25, true};
    // The nickname and the hearts are filed under the same text key, which names the variant and
    // not just the species. Changing the buddy above means changing both keys.
    p.adventure.nicknames.insert(QStringLiteral("25-shiny"), QStringLiteral("Sparky"));
    p.adventure.hearts.insert(QStringLiteral("25-shiny"), 34);

    // The first card is complete and claimed, the second complete but unclaimed, and the rest
    // untouched, which puts three states side by side. The target is taken from each card's kind,
    // so this holds whichever cards the new game drew.
    for (qsizetype i = 0; i < p.adventure.research.size(); ++i) {
        PokemonResearchCard& card = p.adventure.research[i];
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
    // The incubating egg is referred to by id, so this must be the id of an egg in the list above.
    p.adventure.incubating = incubating.id;

    PokemonExpedition expedition;
    expedition.id = QUuid(QStringLiteral("{6f1c2b8e-0000-4000-8000-000000000003}"));
    expedition.biome = PokemonBiome::coast;
    // All three members were recorded above, so the party consists of Pokémon this player has met.
    expedition.party = {{7, false}, {25, false}, {133, false}};
    expedition.matchingCount = 1;
    expedition.reward.greatBalls = 2;
    expedition.reward.berries = 2;
    expedition.reward.candyFamily = 7;
    expedition.reward.candy = 3;
    // The three states share one expedition and differ in its dates, or in having it replaced by
    // an event.
    switch (trip) {
    case Trip::underWay:
        expedition.startedAt = now.addingSeconds(-3600);
        // The time left is 7325 s, which `PokemonTrips::countdown` writes as "2:02:05". With one
        // hour gone the trip is 3600 / 10925, about a third, complete.
        expedition.readyAt = now.addingSeconds(2 * 3600 + 125);
        p.adventure.expedition = expedition;
        break;
    case Trip::finished:
        expedition.startedAt = now.addingSeconds(-4 * 3600);
        // Ready one minute ago, so `PokemonTrips::back` holds and the elapsed share is just above
        // 1 (14400 / 14340).
        expedition.readyAt = now.addingSeconds(-60);
        p.adventure.expedition = expedition;
        break;
    case Trip::event:
        // An event follows a claimed trip, so no expedition may remain beside it. The event takes
        // over the id made for the expedition.
        p.adventure.expedition.reset();
        p.expansion.tripEvent =
            PokemonTripEvent{expedition.id, PokemonBiome::cave, 41, /*canExplore=*/true};
        break;
    }
    p.adventure.tripsCompleted = 3;
    return p;
}

} // namespace

int render(const QString& outputPath) {
    MemoryUserDefaults memory;
    SettingsEnvironment env = SettingsEnvironment::detached(memory);
    Settings settings(env); // sets the interface language from the stored settings

    // Deletes the folder when it goes out of scope. It is declared before the stores, so they are
    // destroyed while their folder still exists.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        qCWarning(lcPokemon, "⚠️ Journey sheet: no temporary folder for the sample game");
        return 1;
    }
    // A fixed moment and a fixed seed give every run the same times and the same random draws.
    // Nothing in this function moves the clock on, so the countdown does not depend on how long
    // loading takes.
    ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc()));
    ManualScheduler scheduler(clock);
    SeededRandom random(7);

    // One sample game per state of the trips page; the first also serves the other pages.
    std::vector<std::unique_ptr<PokemonStore>> stores;
    auto makeStore = [&](Trip trip) {
        // The number of stores made so far gives each game its own subfolder: game0, game1 and so
        // on. Two stores therefore never share a save file.
        const QString file =
            folder.filePath(QStringLiteral("game%1/collection.v1.json").arg(stores.size()));
        auto store = std::make_unique<PokemonStore>(
            PokemonStore::Deps{clock, scheduler, random, file, PokemonStore::bundledCatalog(),
                               PokemonStore::bundledMegaCatalog(), QTimeZone::utc()});
        // The store must exist first, because the sample is derived from its progress, catalogue
        // state and clock.
        store->publishProgress(sampleProgress(*store, trip));
        stores.push_back(std::move(store));
        // The pointer stays valid when the vector grows: growth moves the `unique_ptr`, not the
        // store it owns.
        return stores.back().get();
    };
    PokemonStore* main = makeStore(Trip::underWay);
    PokemonStore* finished = makeStore(Trip::finished);
    PokemonStore* event = makeStore(Trip::event);
    // The celebration gets a game of its own, so that it is not set on the one behind the ordinary
    // pages.
    PokemonStore* celebrating = makeStore(Trip::underWay);
    celebrating->setCelebration(PokemonIdentity{147, true}, true);

    std::vector<std::unique_ptr<PokemonDexNavigation>> navigations;
    QVariantList cells;
    // Several cells can share a store, but each needs its own navigation, since that is what
    // selects the page. The map holds a plain pointer, and `navigations` keeps the object alive
    // after the lambda returns.
    auto cell = [&](PokemonStore* store, PokemonJourneyPage page, const char* caption) {
        auto nav = std::make_unique<PokemonDexNavigation>();
        nav->setSection(PokemonDexSection::journey);
        nav->setJourneyPage(page);
        cells.append(
            QVariantMap{{QStringLiteral("store"), QVariant::fromValue<QObject*>(store)},
                        {QStringLiteral("navigation"), QVariant::fromValue<QObject*>(nav.get())},
                        {QStringLiteral("caption"), QString::fromUtf8(caption)}});
        navigations.push_back(std::move(nav));
    };
    cell(main, PokemonJourneyPage::albums, "Albums");
    cell(main, PokemonJourneyPage::research, "Research");
    cell(main, PokemonJourneyPage::buddy, "Buddy");
    cell(main, PokemonJourneyPage::eggs, "Eggs · incubating and ready");
    cell(main, PokemonJourneyPage::trips, "Trips · under way");
    cell(finished, PokemonJourneyPage::trips, "Trips · finished");
    cell(event, PokemonJourneyPage::trips, "Trips · trip event");

    QQmlEngine engine;
    registerQmlModules(engine);
    QQmlComponent component(&engine, kSheetView);
    // A component that is not ready leaves `root` null, so a load error and a failed creation end
    // in the same check below. The initial properties are set during creation, before the view's
    // bindings first depend on them.
    std::unique_ptr<QObject> root(
        component.isReady()
            ? component.createWithInitialProperties({{QStringLiteral("cells"), cells},
                                                     {QStringLiteral("celebrationStore"),
                                                      QVariant::fromValue<QObject*>(celebrating)}})
            : nullptr);
    // Gives null both for a missing root and for a root that is not a visual item.
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        qCWarning(lcPokemon, "⚠️ Journey sheet: the view did not load: %s",
                  qPrintable(component.errorString()));
        return 1;
    }
    const QImage image = ItemSnapshot::render(*item, QColor(0x20, 0x20, 0x24));
    if (image.isNull()) {
        qCWarning(lcPokemon, "⚠️ Journey sheet: the renderer gave no image");
        return 1;
    }
    // The returned optional carries the error text; an empty one means the file was written.
    if (const auto failed = ItemSnapshot::writePng(image, outputPath)) {
        qCWarning(lcPokemon, "⚠️ Journey sheet: could not write %s: %s", qPrintable(outputPath),
                  qPrintable(*failed));
        return 1;
    }
    qCInfo(lcPokemon, "Journey sheet -> %s (%dx%d)", qPrintable(outputPath), image.width(),
           image.height());
    return 0;
}

} // namespace nimbrel::JourneyContactSheet
