/*
 * Builds aquarium games on storage, time, scheduling and randomness that the test controls. A test
 * that needs a given state calls store() before makeGame(), because the game loads its record
 * while it is constructed; stored() then decodes what the game wrote back. seconds() moves time
 * through the scheduler so that due timers run, while clockOnly() moves the clock alone, as in a
 * stall.
 */
#pragma once

#include "app/Aquarium/AquariumGame.h"
#include "app/Localization/CurrentLanguage.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "platform/Time/RandomSource.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace nimbrel::test {

class AquariumFixture : public ::testing::Test {
protected:
    AquariumFixture() { setCurrentAppLang(AppLang::en); }
    // The language outlives the fixture, so it is put back for later tests.
    ~AquariumFixture() override { setCurrentAppLang(AppLang::vi); }

    std::unique_ptr<AquariumGame> makeGame() {
        return std::make_unique<AquariumGame>(
            AquariumGame::Deps{defaults, clock, scheduler, random});
    }
    void seconds(double s) { scheduler.advance(std::chrono::milliseconds(qint64(s * 1000))); }
    void clockOnly(double s) { clock.advance(std::chrono::milliseconds(qint64(s * 1000))); }

    Fish fishOf(FishSpecies species, double growth, double fedSecondsAgo = 0) {
        Fish f;
        f.id = QUuid::createUuid();
        f.species = species;
        f.birth = clock.now();
        // Milliseconds keep fractions: 100.5 s ago is 100500 ms, just past the hunger limit of 100
        // s.
        f.fed = clock.now().addMSecs(-qint64(fedSecondsAgo * 1000));
        f.growth = growth;
        f.seed = 0.5;
        return f;
    }
    // A stored game as a record the game wrote itself.
    void store(const AquariumSaveData& data) {
        defaults.setValue(QString::fromLatin1(AquariumSave::kKey), AquariumSave::encode(data));
    }
    AquariumSaveData record(QList<Fish> fish, qint64 coins = 50, double awaySeconds = 0) {
        AquariumSaveData d;
        d.coins = coins;
        d.fish = std::move(fish);
        d.lastSeen = clock.now().addMSecs(-qint64(awaySeconds * 1000));
        return d;
    }
    std::optional<AquariumSaveData> stored() const {
        const auto bytes = defaults.dataValue(QString::fromLatin1(AquariumSave::kKey));
        return bytes ? AquariumSave::decode(*bytes) : std::nullopt;
    }

    MemoryUserDefaults defaults;
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 0), QTimeZone::utc())};
    // Declared after the clock it is built on.
    ManualScheduler scheduler{clock};
    SeededRandom random{7};
};

} // namespace nimbrel::test
