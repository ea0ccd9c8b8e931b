#include "tests/Aquarium/AquariumFixture.h"

namespace nimbrel {
namespace {

using namespace AquariumRules;

class AquariumGameTest : public test::AquariumFixture {};

TEST_F(AquariumGameTest, SpeciesTableAndRules) {
    struct Case {
        FishSpecies species;
        const char* raw;
        qint64 coin;
        int interval;
        qint64 price;
    };
    const Case cases[] = {
        {FishSpecies::guppy, "guppy", 1, 12, 15},
        {FishSpecies::goldfish, "goldfish", 3, 11, 70},
        {FishSpecies::koi, "koi", 9, 10, 280},
        {FishSpecies::angel, "angel", 24, 9, 900},
        {FishSpecies::arowana, "arowana", 65, 8, 3000},
        {FishSpecies::dragon, "dragon", 180, 7, 9000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rawValue(c.species), QString::fromLatin1(c.raw));
        EXPECT_EQ(speciesInfo(c.species).coinValue, c.coin);
        EXPECT_EQ(speciesInfo(c.species).spawnInterval, c.interval);
        EXPECT_EQ(speciesInfo(c.species).price, c.price);
    }
    EXPECT_EQ(salePayout(FishSpecies::guppy, 0), 6);
    EXPECT_EQ(salePayout(FishSpecies::dragon, 1), 8100);
    EXPECT_DOUBLE_EQ(rate(FishSpecies::guppy, 1), 1.6 / 12);
    EXPECT_EQ(coinValue(FishSpecies::guppy, 0), 1);
    EXPECT_EQ(coinValue(FishSpecies::goldfish, 0.5), 4); // 3.9 rounds to 4
    EXPECT_EQ(capacityPrice(9), 1080);
}

TEST_F(AquariumGameTest, FirstRunWritesAFreshGame) {
    auto game = makeGame();
    EXPECT_EQ(game->coins(), 50);
    EXPECT_EQ(game->capacity(), 4);
    ASSERT_EQ(game->fish().size(), 1);
    EXPECT_EQ(game->fish().front().species, FishSpecies::guppy);
    EXPECT_FALSE(game->offlineReport());
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->fish.size(), 1);
    EXPECT_FALSE(defaults.contains(QStringLiteral("aquarium.save.v1.corrupt")));
}

TEST_F(AquariumGameTest, TickClampsTimeAndGrowsOnlyFedFish) {
    store(record({fishOf(FishSpecies::guppy, 0), fishOf(FishSpecies::koi, 0.5, 100.5)}));
    auto game = makeGame();
    // A stall of 30 s between two ticks counts as 5 s of growth.
    clockOnly(30);
    game->tick();
    EXPECT_NEAR(game->fish()[0].growth, 0.0016 * 5, 1e-12);
    // The koi, fed 100.5 s ago, is hungry: it neither grows nor earns.
    EXPECT_DOUBLE_EQ(game->fish()[1].growth, 0.5);
    // A clock set back advances nothing.
    const double growth = game->fish()[0].growth;
    clock.setWall(clock.now().addSecs(-3600));
    game->tick();
    EXPECT_DOUBLE_EQ(game->fish()[0].growth, growth);
}

TEST_F(AquariumGameTest, HungerAtExactlyAHundredSecondsStillGrows) {
    store(record({fishOf(FishSpecies::guppy, 0.2, 99)}));
    auto game = makeGame();
    game->start();
    seconds(1); // fed exactly 100 s ago
    EXPECT_NEAR(game->fish()[0].growth, 0.2016, 1e-12);
    seconds(1);
    EXPECT_NEAR(game->fish()[0].growth, 0.2016, 1e-12);
}

TEST_F(AquariumGameTest, GrowthNeverPassesOne) {
    store(record({fishOf(FishSpecies::guppy, 0.99)}));
    auto game = makeGame();
    game->feed();
    EXPECT_DOUBLE_EQ(game->fish()[0].growth, 1);
    game->start();
    seconds(5);
    EXPECT_DOUBLE_EQ(game->fish()[0].growth, 1);
}

TEST_F(AquariumGameTest, EarnsAtHalfRateWhileNotViewed) {
    store(record({fishOf(FishSpecies::goldfish, 0)}, 0));
    auto game = makeGame();
    game->start();
    // 3 / 11 coins a second at half rate: the first whole coin after 7.4 s.
    seconds(7);
    EXPECT_EQ(game->coins(), 0);
    seconds(1);
    EXPECT_EQ(game->coins(), 1);
    EXPECT_TRUE(game->floating().isEmpty());
}

// Unseen, the tank holds no ticking timer: it wakes once, a second after its last fed fish
// turns hungry, and counts on that wake-up (or when read) exactly the seconds a tick each
// second would have counted. Shown, it ticks every second again.
TEST_F(AquariumGameTest, AnUnseenTankWakesOnlyWhenItsLastFishTurnsHungry) {
    store(record({fishOf(FishSpecies::goldfish, 0.1), fishOf(FishSpecies::koi, 0.4, 30)}, 0));
    // The same tank on a clock of its own, ticked by hand once a second.
    ManualClock otherClock{clock.now()};
    ManualScheduler otherScheduler{otherClock};
    auto ticked = std::make_unique<AquariumGame>(
        AquariumGame::Deps{defaults, otherClock, otherScheduler, random});
    auto game = makeGame();
    game->start();
    // The goldfish, fed now, turns hungry in 100 s: one wake-up a second after that.
    EXPECT_EQ(scheduler.nextDelay(), std::chrono::milliseconds(101'000));
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    for (int second = 0; second < 130; ++second) {
        otherClock.advance(std::chrono::milliseconds(1000));
        ticked->tick();
    }
    seconds(130);
    EXPECT_FALSE(game->awake());
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(game->fish()[i].growth, ticked->fish()[i].growth) << i;
    }
    EXPECT_EQ(game->coins(), ticked->coins());
    EXPECT_DOUBLE_EQ(game->coinAccrual(), ticked->coinAccrual());
    EXPECT_GT(game->coins(), 0);
    // Saved on that wake-up, without waiting for a quit.
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->coins, game->coins());

    // Fed again: awake until a second past the hunger, then asleep.
    game->feed();
    seconds(100.5);
    EXPECT_TRUE(game->awake());
    seconds(1);
    EXPECT_FALSE(game->awake());
    // Shown, it ticks; hidden again with every fish hungry, nothing is left to wake for.
    game->setViewing(true);
    const double growth = game->fish()[0].growth;
    game->feed();
    seconds(1);
    EXPECT_GT(game->fish()[0].growth, growth + kFeedGrowth);
    game->setViewing(false);
    seconds(102);
    EXPECT_FALSE(game->awake());
}

TEST_F(AquariumGameTest, CoinsSpawnWhileViewedUpToSixteen) {
    QList<Fish> tank;
    for (int i = 0; i < 20; ++i)
        tank.append(fishOf(FishSpecies::dragon, 0)); // a coin every 7 s each
    AquariumSaveData data = record(tank, 0);
    data.capacity = 20;
    store(data);
    auto game = makeGame();
    game->start();
    game->setViewing(true);
    seconds(7);
    EXPECT_EQ(game->floating().size(), kMaxFloating);
    for (const FloatingCoin& c : game->floating()) {
        EXPECT_EQ(c.value, coinValue(FishSpecies::dragon, game->fish()[0].growth));
        EXPECT_GE(c.x, 0.1);
        EXPECT_LE(c.x, 0.9);
        EXPECT_GE(c.y, 0.32);
        EXPECT_LE(c.y, 0.85);
    }
    // The four that found no room wait at a full interval and pay their excess at half rate.
    const double accrualBefore = game->coinAccrual();
    const qint64 coinsBefore = game->coins();
    seconds(2);
    const double paid = double(game->coins() - coinsBefore) + game->coinAccrual() - accrualBefore;
    EXPECT_NEAR(paid, 4 * rate(FishSpecies::dragon, 0.0016 * 8) * 0.5 * 2, 0.1);
    EXPECT_EQ(game->floating().size(), kMaxFloating);
    // Uncollected coins vanish after 16 s without paying.
    seconds(15);
    EXPECT_LT(game->floating().size(), kMaxFloating);
    // Leaving the tank banks every floating coin at full value.
    const qint64 floatingValue = [&] {
        qint64 v = 0;
        for (const auto& c : game->floating())
            v += c.value;
        return v;
    }();
    const qint64 coins = game->coins();
    game->setViewing(false);
    EXPECT_EQ(game->coins(), coins + floatingValue);
    EXPECT_TRUE(game->floating().isEmpty());
}

TEST_F(AquariumGameTest, AutoCollectBanksCoinsAfterTwoAndAHalfSeconds) {
    AquariumSaveData data = record({fishOf(FishSpecies::guppy, 0)}, 2000);
    store(data);
    auto game = makeGame();
    game->buyAutoCollect();
    EXPECT_TRUE(game->autoCollect());
    EXPECT_EQ(game->coins(), 500);
    game->buyAutoCollect(); // owned already: nothing
    EXPECT_EQ(game->coins(), 500);
    game->start();
    game->setViewing(true);
    seconds(12);
    ASSERT_EQ(game->floating().size(), 1);
    seconds(2);
    EXPECT_EQ(game->floating().size(), 1);
    seconds(1); // 3 s old
    EXPECT_TRUE(game->floating().isEmpty());
    EXPECT_EQ(game->coins(), 501);
}

TEST_F(AquariumGameTest, ShopRefusesWhatItCannotDo) {
    auto game = makeGame(); // 50 coins, one guppy, 4 slots
    EXPECT_FALSE(game->canBuy(FishSpecies::goldfish));
    game->buy(FishSpecies::goldfish);
    EXPECT_EQ(game->fish().size(), 1);
    game->buy(FishSpecies::guppy);
    EXPECT_EQ(game->coins(), 35);
    EXPECT_EQ(game->fish().size(), 2);
    game->upgradeCapacity(); // 480 needed
    EXPECT_EQ(game->capacity(), 4);
    // A fish captured before a tick changed it is no longer in the tank.
    const Fish before = game->fish().back();
    game->start();
    seconds(1);
    game->sell(before);
    EXPECT_EQ(game->fish().size(), 2);
    game->sell(game->fish().back());
    EXPECT_EQ(game->fish().size(), 1);
    EXPECT_EQ(game->coins(), 35 + 6);
    // Collecting an expired coin still pays.
    game->collect(FloatingCoin{QUuid::createUuid(), 0.5, 0.5, 9, clock.now()});
    EXPECT_EQ(game->coins(), 50);
}

TEST_F(AquariumGameTest, TimeAwayIsPaidCappedAndReported) {
    struct Case {
        double away;
        qint64 earned;
        const char* duration; // empty: no report
    };
    const Case cases[] = {
        {60, 0, ""},
        {61, 2, "1m"},
        {125 * 60, 312, "2h 5m"},
        {10 * 3600, 1200, "8h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        store(record({fishOf(FishSpecies::guppy, 0, 1e6)}, 0, c.away)); // hungry fish earn too
        auto game = makeGame();
        EXPECT_EQ(game->coins(), c.earned);
        if (*c.duration) {
            ASSERT_TRUE(game->offlineReport());
            EXPECT_TRUE(game->offlineReport()->contains(QString::fromUtf8(c.duration)))
                << game->offlineReport()->toStdString();
            EXPECT_TRUE(game->offlineReport()->contains(QString::number(c.earned)));
            EXPECT_EQ(stored()->coins, c.earned); // saved with the grant
        } else {
            EXPECT_FALSE(game->offlineReport());
        }
    }
}

TEST_F(AquariumGameTest, ResetStartsOverWithOneGuppy) {
    store(record({fishOf(FishSpecies::koi, 1), fishOf(FishSpecies::angel, 1)}, 9999));
    auto game = makeGame();
    game->reset();
    EXPECT_EQ(game->coins(), 50);
    ASSERT_EQ(game->fish().size(), 1);
    EXPECT_EQ(game->fish().front().species, FishSpecies::guppy);
    EXPECT_EQ(stored()->coins, 50);
}

// The record shares its file with the settings: over ten minutes of a growing, earning tank
// and a busy player it is written at most once a minute, and the quit writes the last state.
TEST_F(AquariumGameTest, WritesAtMostOnceAMinute) {
    store(record({fishOf(FishSpecies::guppy, 0)}, 5000));
    auto game = makeGame();
    std::vector<double> writes;
    const auto start = clock.steadyNow();
    QObject::connect(&defaults, &UserDefaults::valueChanged, [&](const QString& key) {
        if (key == QLatin1String(AquariumSave::kKey))
            writes.push_back(double((clock.steadyNow() - start).count()) / 1e9);
    });
    game->start();
    game->setViewing(true);
    for (int second = 0; second < 600; ++second) {
        if (second % 7 == 0)
            game->feed();
        if (second % 50 == 0)
            game->buy(FishSpecies::guppy);
        for (const FloatingCoin& c : QList<FloatingCoin>(game->floating()))
            game->collect(c);
        seconds(1);
    }
    ASSERT_FALSE(writes.empty());
    EXPECT_LE(writes.size(), 11u);
    for (std::size_t i = 1; i < writes.size(); ++i)
        EXPECT_GE(writes[i] - writes[i - 1], 60 - 1e-9) << "write " << i;
    const qint64 coins = game->coins();
    game->save();
    EXPECT_EQ(stored()->coins, coins);
}

} // namespace
} // namespace nimbrel
