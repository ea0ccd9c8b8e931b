// The collection game's main-thread costs: drawing one creature with the generator (once per
// variant, then cached), one animation frame of a 60-point sprite on a 2× display (12 a
// second while a sprite animates on screen; none while nothing moves), and starting the store
// over the bundled catalogues with a save file of a hundred catches; decoding the bundled
// catalogues alone, which start-up does on a worker.

#include "app/Pokemon/Art/PokemonArt.h"
#include "app/Pokemon/Store/PokemonCatalogues.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/Time/Clock.h"
#include "platform/Time/RandomSource.h"
#include "platform/Time/Scheduler.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace nimbrel;

void CreatureDraw(benchmark::State& state) {
    PokemonLook look;
    qint64 id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PokemonArt::draw(id, look));
        id = id % 1025 + 1;
    }
}
BENCHMARK(CreatureDraw)->Unit(benchmark::kMicrosecond);

void SpriteFrame(benchmark::State& state) {
    const auto clip = PokemonAnimationClip::make(PokemonArt::animate(25, PokemonLook{}));
    QImage target(120, 120, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(0, 0, 120, 120), clip->frames().at(clip->index(t)));
        t += 1.0 / 12;
    }
}
BENCHMARK(SpriteFrame)->Unit(benchmark::kMicrosecond);

void StoreStart(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/collection.v1.json");
    const QByteArray catalog = PokemonStore::bundledCatalog();
    const QByteArray mega = PokemonStore::bundledMegaCatalog();
    {
        PokemonStore seed(
            {Clock::system(), Scheduler::main(), RandomSource::system(), file, catalog, mega});
        seed.commit([](PokemonProgress& p) {
            for (qint64 id = 1; id <= 100; ++id)
                p.record({id, false}, true, PokemonDate(1000.0 + id), PokemonCalendar::utc());
            return true;
        });
    }
    for (auto _ : state) {
        PokemonStore store(
            {Clock::system(), Scheduler::main(), RandomSource::system(), file, catalog, mega});
        benchmark::DoNotOptimize(store.progress().uniqueSpeciesCount());
    }
}
BENCHMARK(StoreStart)->Unit(benchmark::kMillisecond);

void CatalogueDecode(benchmark::State& state) {
    const QByteArray catalog = PokemonStore::bundledCatalog();
    const QByteArray mega = PokemonStore::bundledMegaCatalog();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePokemonCatalogues(catalog, mega).species.size());
}
BENCHMARK(CatalogueDecode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
