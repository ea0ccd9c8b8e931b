/*
 * Fills a store in a temporary folder with a few catches and balls, shows it through a QML view
 * and writes the picture as a PNG. It runs on the system's clock, scheduler and random source, so
 * dates differ from run to run. The store is declared before the engine and the root item, which
 * hold a bare pointer to it and must be destroyed first.
 */
#include "app/Pokemon/Sheets/PokemonContactSheet.h"

#include "app/Pokemon/Store/PokemonLog.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Snapshot/ItemSnapshot.h"
#include "platform/Time/Clock.h"
#include "platform/Time/RandomSource.h"
#include "platform/Time/Scheduler.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

#include <memory>

namespace nimbrel::PokemonContactSheet {

namespace {
const QUrl kSheetView(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/Sheets/PokemonContactSheet.qml"));
} // namespace

int render(const QString& outputPath) {
    // Declared before the store so that the folder is removed only after the store that saves into
    // it is gone.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    PokemonStore store({Clock::system(), Scheduler::main(), RandomSource::system(),
                        folder.filePath(QStringLiteral("collection.v1.json")),
                        PokemonStore::bundledCatalog(), PokemonStore::bundledMegaCatalog()});
    // A small collection: a family with a shiny, spares for the bag, a legendary.
    store.commit([&](PokemonProgress& p) {
        // Read once, so all the copies recorded below carry the same date.
        const PokemonDate now = store.now();
        const PokemonCalendar calendar(QTimeZone::systemTimeZone());
        // Each pair is a Pokémon and its number of copies, 21 records in all. Number 1 appears
        // both plain and shiny, as two separate identities.
        const std::pair<PokemonIdentity, int> catches[] = {
            {{1, false}, 4}, {{2, false}, 2},  {{1, true}, 1},   {{4, false}, 3},
            {{7, false}, 6}, {{25, false}, 2}, {{144, false}, 3}};
        for (const auto& [pokemon, copies] : catches)
            for (int i = 0; i < copies; ++i)
                p.record(pokemon, true, now, calendar);
        p.grantBalls(PokemonBall::great, 5);
        return true;
    });

    QQmlEngine engine;
    registerQmlModules(engine);
    QQmlComponent component(&engine, kSheetView);
    std::unique_ptr<QObject> root(
        component.isReady()
            ? component.createWithInitialProperties(
                  {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&store)}})
            : nullptr);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    // Null when the component did not load, when it could not be created or when its root is not a
    // QQuickItem.
    if (!item) {
        qCWarning(lcPokemon, "⚠️ Pokemon sheet: the view did not load: %s",
                  qPrintable(component.errorString()));
        return 1;
    }
    const QImage image = ItemSnapshot::render(*item, Qt::black);
    if (image.isNull()) {
        qCWarning(lcPokemon, "⚠️ Pokemon sheet: the renderer gave no image");
        return 1;
    }
    if (const auto failed = ItemSnapshot::writePng(image, outputPath)) {
        qCWarning(lcPokemon, "⚠️ Pokemon sheet: could not write %s: %s", qPrintable(outputPath),
                  qPrintable(*failed));
        return 1;
    }
    qCInfo(lcPokemon, "Pokemon sheet -> %s (%dx%d)", qPrintable(outputPath), image.width(),
           image.height());
    return 0;
}

} // namespace nimbrel::PokemonContactSheet
