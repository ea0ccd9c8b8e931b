// Time to build and store the whole settings document, and to load it back into a model.

#include "app/Settings/Settings.h"
#include "app/Settings/SettingsStore.h"
#include "platform/Storage/JsonFileUserDefaults.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualScheduler.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace nimbrel;

// Member order matters: the scheduler is built from the clock, so the clock must be declared
// first. Each benchmark declares its World before the Settings, whose environment points into it,
// so the World is destroyed last.
struct World {
    ManualClock clock;
    ManualScheduler scheduler{clock};
    MemoryUserDefaults memory;

    // Only the store differs between callers; it is kept as a bare pointer, so it must outlive the
    // returned environment.
    SettingsEnvironment env(UserDefaults& defaults) {
        SettingsEnvironment e;
        e.defaults = &defaults;
        e.clock = &clock;
        e.scheduler = &scheduler;
        return e;
    }
};

// A document with every list filled, as a long-used installation has.
void fill(Settings& s) {
    QuickLinkList links;
    for (int i = 0; i < 12; ++i)
        links.append(QuickLink{QUuid::createUuid(), QString("Link %1").arg(i),
                               "https://example.org", "star", QColor(10 * i, 20, 30),
                               std::nullopt});
    s.setQuickLinks(links);
    RealMap volumes;
    // The number in each key keeps it distinct, so the map ends with 20 entries instead of one
    // overwritten 20 times.
    for (int i = 0; i < 20; ++i)
        volumes.insert(QString("org.example.app%1").arg(i), 0.5);
    s.setEqAppVolumes(volumes);
}

// The model is filled once outside the timed loop, so every pass saves the same unchanged
// document.
void BM_SaveDocument(benchmark::State& state) {
    World world;
    QTemporaryDir dir;
    JsonFileUserDefaults file(dir.filePath("defaults.json"));
    Settings s(Settings::Template{}, world.env(file));
    fill(s);
    for (auto _ : state)
        SettingsStore::save(s, file);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMicrosecond);

// Source and target share the memory store, which keeps the disk out of the figure; after the
// first pass the target already holds the values it loads.
void BM_LoadDocument(benchmark::State& state) {
    World world;
    Settings source(Settings::Template{}, world.env(world.memory));
    fill(source);
    SettingsStore::save(source, world.memory);
    Settings target(Settings::Template{}, world.env(world.memory));
    for (auto _ : state)
        SettingsStore::load(target, world.memory);
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMicrosecond);

void BM_StartLiveInstance(benchmark::State& state) {
    World world;
    QTemporaryDir dir;
    {
        // This scope destroys the writing store before the loop opens the same path.
        JsonFileUserDefaults file(dir.filePath("defaults.json"));
        Settings source(Settings::Template{}, world.env(file));
        fill(source);
        SettingsStore::save(source, file);
    }
    for (auto _ : state) {
        // Reading the file from disk is part of a real start.
        JsonFileUserDefaults file(dir.filePath("defaults.json"));
        // Built without the Template tag, unlike the source above. Destroying it and its store
        // also falls inside the timed pass.
        Settings live(world.env(file));
        benchmark::DoNotOptimize(live.panelWidth());
    }
}
BENCHMARK(BM_StartLiveInstance)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
