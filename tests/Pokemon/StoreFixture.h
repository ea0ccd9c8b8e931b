#pragma once

#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "platform/Time/RandomSource.h"
#include "tests/support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace nimbrel::test {

// A seeded source that first hands out the outputs a test queued, so the one draw a test
// cares about (a catch roll, a stone roll) is fixed and every other draw stays ordinary.
class QueuedRandom final : public RandomSource {
public:
    std::uint64_t next() override {
        if (m_queue.empty())
            return m_fallback.next();
        const std::uint64_t out = m_queue.front();
        m_queue.pop_front();
        return out;
    }
    void queue(std::uint64_t output) { m_queue.push_back(output); }

private:
    std::deque<std::uint64_t> m_queue;
    SeededRandom m_fallback{7};
};

// A store over the bundled catalogues, a save file in a temporary home, a manual clock and
// scheduler that move together, and a random source the test chooses.
struct StoreFixture : testing::Test {
    TempHome home;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    QueuedRandom random;
    QString folder = home.dataHome() + QStringLiteral("/Nimbrel/Pokemon");
    QString file = folder + QStringLiteral("/collection.v1.json");

    std::unique_ptr<PokemonStore> makeStore() {
        static const QByteArray catalog = PokemonStore::bundledCatalog();
        static const QByteArray mega = PokemonStore::bundledMegaCatalog();
        return std::make_unique<PokemonStore>(
            PokemonStore::Deps{clock, scheduler, random, file, catalog, mega, QTimeZone::utc()});
    }
    void advance(int ms) { scheduler.advance(std::chrono::milliseconds(ms)); }
    QByteArray fileBytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeBytes(const QString& path, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The files of the save folder, by name.
    QStringList folderFiles() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // An encounter of this variant placed as if the store had summoned it.
    void placeEncounter(PokemonStore& store, PokemonIdentity pokemon,
                        std::optional<QString> stone = std::nullopt) {
        RandomUuidSource uuids(m_uuidRandom);
        store.publishEncounter(
            PokemonEncounter(pokemon, stone, store.now(), PokemonStore::kEncounterLifetime, uuids));
    }

private:
    class Adapter final : public PokemonRandomGenerator {
    public:
        std::uint64_t next() override { return m_random.next(); }
        SeededRandom m_random{99};
    } m_uuidRandom;
};

// A raw output that makes RandomSource::unit() answer `value`.
inline std::uint64_t unitOutput(double value) {
    return std::uint64_t(value * 0x1.0p53) << 11;
}
inline constexpr double kCatches = 0.0;   // a catch roll every chance beats
inline constexpr double kMisses = 0.9999; // a catch roll no chance below 1 beats

} // namespace nimbrel::test
