/*
 * Builds four sample games, pairs them with navigations in seven captioned cells, loads a QML view
 * over these and writes its picture as a PNG. QML receives the stores and navigations as bare
 * pointers, so they are declared before the engine and the root item and destroyed after them.
 * Each step that fails logs a warning and answers 1.
 */
#include "app/Pokemon/Sheets/JourneyContactSheet.h"

#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Sheets/PokemonSampleGame.h"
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

namespace nimbrel::JourneyContactSheet {

namespace {

const QUrl kSheetView(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/Sheets/JourneyContactSheet.qml"));

} // namespace

int render(const QString& outputPath) {
    MemoryUserDefaults memory;
    SettingsEnvironment env = SettingsEnvironment::detached(memory);
    Settings settings(env); // sets the interface language from the stored settings

    QTemporaryDir folder;
    if (!folder.isValid()) {
        qCWarning(lcPokemon, "⚠️ Journey sheet: no temporary folder for the sample game");
        return 1;
    }
    // The fixed start time and the seeded generator give the sample games the same dates and
    // random draws on every run.
    ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc()));
    ManualScheduler scheduler(clock);
    SeededRandom random(7);

    // One sample game per state of the trips page; the first also serves the other pages.
    std::vector<std::unique_ptr<PokemonStore>> stores;
    auto makeStore = [&](PokemonSampleGame::Trip trip) {
        // The number of stores built so far names the folder, giving game0, game1 and so on, so no
        // two stores share a save file. The folder need not exist yet, as the store creates it
        // when it saves.
        const QString file =
            folder.filePath(QStringLiteral("game%1/collection.v1.json").arg(stores.size()));
        auto store = std::make_unique<PokemonStore>(
            PokemonStore::Deps{clock, scheduler, random, file, PokemonStore::bundledCatalog(),
                               PokemonStore::bundledMegaCatalog(), QTimeZone::utc()});
        // Publishing replaces the record in memory and signals it without writing the file, which
        // is enough for a view that is handed the store itself.
        store->publishProgress(PokemonSampleGame::progress(*store, trip));
        stores.push_back(std::move(store));
        // The pointer stays good when the vector grows, since growth moves the unique_ptrs and not
        // the stores they own.
        return stores.back().get();
    };
    PokemonStore* main = makeStore(PokemonSampleGame::Trip::underWay);
    PokemonStore* finished = makeStore(PokemonSampleGame::Trip::finished);
    PokemonStore* event = makeStore(PokemonSampleGame::Trip::event);
    // The celebration is state of the store it is set on, so it gets a store of its own and leaves
    // the one behind the first five cells untouched.
    PokemonStore* celebrating = makeStore(PokemonSampleGame::Trip::underWay);
    celebrating->setCelebration(PokemonIdentity{147, true}, true);

    std::vector<std::unique_ptr<PokemonDexNavigation>> navigations;
    QList<JourneySheetCell> cells;
    auto cell = [&](PokemonStore* store, PokemonJourneyPage page, const char* caption) {
        auto nav = std::make_unique<PokemonDexNavigation>();
        nav->setSection(PokemonDexSection::journey);
        nav->setJourneyPage(page);
        // The cell holds only a bare pointer, taken before the move below. Ownership passes to the
        // navigations vector, which must outlive the view.
        cells.append({store, nav.get(), QString::fromUtf8(caption)});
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
    // A component that is not ready leaves the root null, and the cast below then gives null too.
    // A failed load, a failed creation and a root that is no QQuickItem therefore share one
    // warning.
    std::unique_ptr<QObject> root(
        component.isReady()
            ? component.createWithInitialProperties({{QStringLiteral("cells"),
                                                      QVariant::fromValue(cells)},
                                                     {QStringLiteral("celebrationStore"),
                                                      QVariant::fromValue<QObject*>(celebrating)}})
            : nullptr);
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
    // writePng answers a value only when it fails, and that value is the reason shown in the log.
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
