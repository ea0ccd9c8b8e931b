/*
 * Lays a made-up collection over a fresh store, sets up six navigations that each point at one
 * view of it, and has a QML view draw them all into one PNG. The cells share a single store and
 * differ only in their navigation. Store and navigations reach QML as bare pointers, so they are
 * declared before the engine and the root item and destroyed after them. Each step that fails logs
 * a warning and answers 1.
 */
#include "app/Pokemon/Sheets/PokedexContactSheet.h"

#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Store/PokemonLog.h"
#include "app/Pokemon/Store/PokemonStore.h"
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

namespace nimbrel::PokedexContactSheet {

namespace {

const QUrl kSheetView(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/Sheets/PokedexContactSheet.qml"));

// A collection half-way through generation 1 (so generation 2 is open and 3 locked), with
// shiny, legendary and mega-evolved members, stones, escapes and a pinned target.
PokemonProgress sampleProgress(const PokemonStore& store) {
    PokemonProgress p = store.progress();
    const PokemonCalendar calendar = PokemonCalendar::utc();
    // Each record call moves this time on before using it, so no two catches share a date. The
    // first falls at 790,003,600 and the next an hour later.
    double when = 790'000'000;
    // The odd numbers from 1 to 151, which makes 76 different species.
    for (qint64 id = 1; id <= 151; id += 2)
        p.record({id, false}, true, PokemonDate(when += 3600), calendar);
    // The repeated 25 records a second copy of the same shiny Pokémon.
    for (qint64 id : {4, 25, 25, 144})
        p.record({id, true}, true, PokemonDate(when += 3600), calendar);
    for (qint64 id : {152, 155, 158})
        p.record({id, false}, true, PokemonDate(when += 3600), calendar);
    p.record({150, false}, false, PokemonDate(when += 60), calendar);
    // Takes the first six stones at most. With a shorter catalogue it takes what there is, and
    // with one that did not decode it adds none.
    for (qsizetype i = 0; i < store.megaCatalog().size() && i < 6; ++i)
        p.megaStones.insert(store.megaCatalog().at(i).id);
    p.escaped = 7;
    p.selectedBall = PokemonBall::great;
    // Number 150 is even, so the first loop passed over it. Its one record is the call above that
    // passes false where the others pass true.
    p.expansion.target = 150;
    return p;
}

} // namespace

int render(const QString& outputPath) {
    MemoryUserDefaults memory;
    SettingsEnvironment env = SettingsEnvironment::detached(memory);
    Settings settings(env); // sets the interface language from the stored settings

    QTemporaryDir folder;
    if (!folder.isValid()) {
        qCWarning(lcPokemon, "⚠️ Pokédex sheet: no temporary folder for the sample game");
        return 1;
    }
    ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc()));
    ManualScheduler scheduler(clock);
    SeededRandom random(7);
    // The store goes on using the clock, scheduler and generator, and its destructor cancels tasks
    // on the scheduler, so all three are declared before it in order to outlive it.
    PokemonStore store(PokemonStore::Deps{
        clock, scheduler, random, folder.filePath(QStringLiteral("collection.v1.json")),
        PokemonStore::bundledCatalog(), PokemonStore::bundledMegaCatalog(), QTimeZone::utc()});
    // sampleProgress works on a copy of the store's fresh record, so nothing shows in the store
    // until the copy is published here.
    store.publishProgress(sampleProgress(store));

    // One navigation per cell, each where the sheet shows it.
    std::vector<std::unique_ptr<PokemonDexNavigation>> navigations;
    QVariantList cells;
    auto cell = [&](PokemonDexSection section, int generation, int filter, const char* search) {
        auto nav = std::make_unique<PokemonDexNavigation>();
        nav->setSection(section);
        nav->setGeneration(generation);
        nav->setFilter(filter);
        nav->setSearch(QString::fromUtf8(search));
        // The list for QML carries a bare pointer, while the vector below takes ownership and
        // keeps the navigation alive until the view is gone.
        cells.append(QVariant::fromValue<QObject*>(nav.get()));
        navigations.push_back(std::move(nav));
    };
    cell(PokemonDexSection::collection, 1, 0, "");
    // Same page as the first cell but with filter 2. The cell after it returns to filter 0 and
    // moves to generation 3.
    cell(PokemonDexSection::collection, 1, 2, "");
    cell(PokemonDexSection::collection, 3, 0, "");
    cell(PokemonDexSection::history, 1, 0, "");
    cell(PokemonDexSection::stones, 1, 0, "");
    cell(PokemonDexSection::stats, 1, 0, "");

    QQmlEngine engine;
    registerQmlModules(engine);
    QQmlComponent component(&engine, kSheetView);
    // The root stays null when the component is not ready, so the check after the cast covers a
    // failed load as well as a root of the wrong type.
    std::unique_ptr<QObject> root(
        component.isReady() ? component.createWithInitialProperties(
                                  {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&store)},
                                   {QStringLiteral("navigations"), cells}})
                            : nullptr);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        qCWarning(lcPokemon, "⚠️ Pokédex sheet: the view did not load: %s",
                  qPrintable(component.errorString()));
        return 1;
    }
    const QImage image = ItemSnapshot::render(*item, QColor(0x20, 0x20, 0x24));
    if (image.isNull()) {
        qCWarning(lcPokemon, "⚠️ Pokédex sheet: the renderer gave no image");
        return 1;
    }
    if (const auto failed = ItemSnapshot::writePng(image, outputPath)) {
        qCWarning(lcPokemon, "⚠️ Pokédex sheet: could not write %s: %s",
                  qPrintable(outputPath), qPrintable(*failed));
        return 1;
    }
    qCInfo(lcPokemon, "Pokédex sheet -> %s (%dx%d)", qPrintable(outputPath), image.width(),
           image.height());
    return 0;
}

} // namespace nimbrel::PokedexContactSheet
