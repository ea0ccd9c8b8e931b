/*
 * Checks ball odds, stock handling, the exchange of duplicate copies for premium balls, and the
 * ledger that ties the two together. An exchange plan picks copies from donors in order, exchange
 * applies a list of copies, and validBallEconomy recomputes whether balls held and thrown are
 * explained by rewards and copies given. Tests write inventory and counters directly, so they can
 * also build records that the normal calls would refuse. Poke Balls stay outside this bookkeeping:
 * they are free and never stocked.
 */
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nimbrel;

namespace {

// A ball raises the chance of a miss to a power: 1.5 for great, 2 for ultra. From 0.55 the miss is
// 0.45, and 1 - 0.45 * 0.45 gives 0.7975. The base is held between 0 and 1 first, NaN counts as 0,
// and master gives 1 whatever the base.
TEST(PokemonBalls, ChanceOfEachBall) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        PokemonBall ball;
        double base;
        double chance;
    };
    const Case cases[] = {
        {PokemonBall::poke, 0.55, 0.55},
        {PokemonBall::great, 0.55, 1.0 - std::pow(0.45, 1.5)}, // about 0.70
        {PokemonBall::ultra, 0.55, 0.7975},
        {PokemonBall::master, 0.20, 1.0},
        {PokemonBall::master, -3.0, 1.0},
        {PokemonBall::ultra, -0.5, 0.0},
        {PokemonBall::great, nan, 0.0},
        {PokemonBall::poke, 1.7, 1.0},
        {PokemonBall::ultra, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << rawValue(c.ball).toStdString() << " " << c.base);
        // Both values of the last argument must give the same chance for these balls.
        EXPECT_DOUBLE_EQ(probability(c.ball, c.base, false), c.chance);
        EXPECT_DOUBLE_EQ(probability(c.ball, c.base, true), c.chance);
    }
    // Guards the formula against a mistake repeated in the table: the exact value is about 0.698.
    EXPECT_NEAR(probability(PokemonBall::great, 0.55, false), 0.70, 0.005);
}

TEST(PokemonBalls, Constants) {
    // Lists are compared in order, so this fixes the sequence of the premium balls as well as the
    // absence of the Poke Ball.
    EXPECT_EQ(premiumBalls(),
              (QList<PokemonBall>{PokemonBall::great, PokemonBall::ultra, PokemonBall::master}));
    EXPECT_EQ(name(PokemonBall::poke), QStringLiteral("Poké Ball"));
    EXPECT_EQ(exchangeYield(PokemonBall::great), 2);
    EXPECT_EQ(exchangeCost(PokemonBall::master), 50);
}

// As p is constructed from uuids, the source has to be declared first.
struct Balls : testing::Test {
    test::SequentialUuidSource uuids;
    PokemonProgress p{uuids};
};

TEST_F(Balls, SpendingTheLastSelectedBallFallsBackToThePokeBall) {
    p.ballInventory.insert(QStringLiteral("great"), 1);
    ASSERT_TRUE(p.selectBall(PokemonBall::great));
    EXPECT_TRUE(p.consumeBall(PokemonBall::great));
    EXPECT_EQ(p.quantity(PokemonBall::great), 0);
    EXPECT_EQ(p.ballsUsed.value(QStringLiteral("great")), 1);
    // The selection must not name a ball that is out of stock, which the ledger rejects, so
    // spending the last one also resets it.
    EXPECT_EQ(p.selectedBall, PokemonBall::poke);
    EXPECT_FALSE(p.consumeBall(PokemonBall::great));
    // A refused throw leaves the counter of used balls as it was.
    EXPECT_EQ(p.ballsUsed.value(QStringLiteral("great")), 1);
}

TEST_F(Balls, PokeBallsAreFreeAndPremiumBallsNeedStock) {
    const PokemonProgress before = p;
    EXPECT_TRUE(p.consumeBall(PokemonBall::poke));
    // Throwing a Poke Ball touches neither the stock nor the used counter, so the whole record
    // stays equal.
    EXPECT_EQ(p, before);
    EXPECT_FALSE(p.selectBall(PokemonBall::ultra));
    EXPECT_TRUE(p.selectBall(PokemonBall::poke));
    // A negative count must read as no stock, so a test for non-zero would not do.
    p.ballInventory.insert(QStringLiteral("ultra"), -2);
    EXPECT_FALSE(p.canUse(PokemonBall::ultra));
    EXPECT_FALSE(p.consumeBall(PokemonBall::ultra));
    // Selecting another ball leaves the selection when a different ball runs out.
    p.ballInventory = {{QStringLiteral("ultra"), 2}, {QStringLiteral("great"), 1}};
    ASSERT_TRUE(p.selectBall(PokemonBall::ultra));
    EXPECT_TRUE(p.consumeBall(PokemonBall::great));
    EXPECT_EQ(p.selectedBall, PokemonBall::ultra);
}

// A donor keeps its last copy, and a plan that cannot reach the full price comes back empty. For
// one master at 50 copies, 30 and 25 owned offer 29 and 24: the first gives all 29, the second the
// remaining 21. With 20 and 25 owned the offer is 19 + 24 = 43, too few. Two ultra batches need 4
// copies, so a repeated donor gives its 2 spares once and the next one supplies 2.
TEST_F(Balls, ExchangePlans) {
    struct Case {
        const char* what;
        PokemonBall ball;
        qint64 batches;
        QList<std::pair<PokemonIdentity, qint64>> owned; // donors in order, with copies
        QList<PokemonExchangeItem> plan;
    };
    const PokemonIdentity a{10, false}, b{16, false}, s{25, true};
    const Case cases[] = {
        {"master from 30 and 25", PokemonBall::master, 1, {{a, 30}, {b, 25}}, {{a, 29}, {b, 21}}},
        {"master from 20 and 25 is short", PokemonBall::master, 1, {{a, 20}, {b, 25}}, {}},
        {"great stops once covered", PokemonBall::great, 2, {{a, 5}, {b, 5}}, {{a, 2}}},
        {"donor listed twice counts once",
         PokemonBall::ultra,
         2,
         {{a, 3}, {a, 3}, {b, 4}},
         {{a, 2}, {b, 2}}},
        {"shiny donors never give", PokemonBall::great, 1, {{s, 9}, {b, 2}}, {{b, 1}}},
        {"single copies give nothing", PokemonBall::great, 1, {{a, 1}, {b, 2}}, {{b, 1}}},
        {"poke ball", PokemonBall::poke, 1, {{a, 30}}, {}},
        {"no batches", PokemonBall::great, 0, {{a, 30}}, {}},
        {"too many batches", PokemonBall::great, 1'000'001, {{a, 3'000'000}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p = PokemonProgress(uuids);
        QList<PokemonIdentity> donors;
        for (const auto& [pokemon, copies] : c.owned) {
            // A donor named twice is caught once but still listed twice, which is what the
            // repeated-donor case needs.
            if (!p.owns(pokemon))
                test::addCatches(p, pokemon, copies);
            donors.append(pokemon);
        }
        EXPECT_EQ(p.exchangePlan(c.ball, donors, c.batches), c.plan);
    }
}

// The total must equal the price exactly, 2 copies per ultra batch, with positive counts and no
// identity repeated. Paying too much is refused just like paying too little.
TEST_F(Balls, ExchangeChecksEveryLineAndAppliesAllOrNothing) {
    const PokemonIdentity a{10, false}, b{16, false}, once{27, false}, shiny{25, true};
    struct Case {
        const char* what;
        PokemonBall ball;
        qint64 batches;
        QList<PokemonExchangeItem> items;
        bool applies;
    };
    const Case cases[] = {
        {"two single copies for an ultra", PokemonBall::ultra, 1, {{a, 1}, {b, 1}}, true},
        {"two copies of one for an ultra", PokemonBall::ultra, 1, {{a, 2}}, true},
        {"three copies is more than required", PokemonBall::ultra, 1, {{a, 3}}, false},
        {"one copy is short", PokemonBall::ultra, 1, {{a, 1}}, false},
        {"the last copy must stay", PokemonBall::great, 1, {{once, 1}}, false},
        {"shiny copies are never exchanged", PokemonBall::great, 1, {{shiny, 1}}, false},
        {"one identity twice", PokemonBall::ultra, 1, {{a, 1}, {a, 1}}, false},
        {"zero count", PokemonBall::ultra, 1, {{a, 2}, {b, 0}}, false},
        {"more items than copies required", PokemonBall::great, 1, {{a, 1}, {b, 0}}, false},
        {"no items", PokemonBall::great, 1, {}, false},
        {"poke ball", PokemonBall::poke, 1, {{a, 1}}, false},
        {"a million and one batches", PokemonBall::great, 1'000'001, {{a, 1'000'001}}, false},
        {"never-caught variant", PokemonBall::great, 1, {{{99, false}, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p = PokemonProgress(uuids);
        test::addCatches(p, a, 5);
        test::addCatches(p, b, 5);
        test::addCatches(p, once, 2);
        test::addCatches(p, shiny, 5);
        // Two were caught, so only the copy that must stay remains, and offering it is refused.
        p.exchangedDuplicates.insert(once.id(), 1); // one copy of it is left
        const PokemonProgress before = p;
        EXPECT_EQ(p.exchange(c.items, c.ball, c.batches), c.applies);
        // A refusal must leave the entire record unchanged, including any valid lines that came
        // before the bad one.
        if (!c.applies) {
            EXPECT_EQ(p, before);
        }
    }
}

TEST_F(Balls, ExchangeAddsBallsAndRecordsTheCopiesGiven) {
    test::addCatches(p, {10, false}, 3);
    ASSERT_TRUE(p.exchange({{{10, false}, 1}}, PokemonBall::great, 1));
    EXPECT_EQ(p.quantity(PokemonBall::great), 2);
    EXPECT_EQ(p.exchangedDuplicates.value(QStringLiteral("10")), 1);
    // Copies owned are the catch count minus those given: 3 - 1 = 2. Lowering the catch count as
    // well would subtract the copy twice.
    EXPECT_EQ(p.ownedCount({10, false}), 2);
    EXPECT_EQ(p.caught.front().count, 3); // the catch record itself stays
    EXPECT_TRUE(p.validBallEconomy());
}

// Held plus used minus granted gives the balls bought, and their price in copies must match the
// copies given. Great balls come in pairs for one copy, so an odd number bought never balances.
TEST_F(Balls, BallLedgerBalancesEveryPremiumBall) {
    struct Case {
        const char* what;
        // Each lambda has its own type, and some capture while others do not; std::function lets
        // them share one table.
        std::function<void(PokemonProgress&)> setUp;
        bool valid;
    };
    auto caughtTimes = [](PokemonProgress& r, qint64 species, qint64 n) {
        test::addCatches(r, {species, false}, n);
    };
    const Case cases[] = {
        {"new record", [](PokemonProgress&) {}, true},
        {"one great ball from nowhere (odd)",
         [](PokemonProgress& r) { r.ballInventory.insert("great", 1); }, false},
        {"two great balls for one copy",
         [&](PokemonProgress& r) {
             caughtTimes(r, 10, 2);
             r.ballInventory.insert("great", 2);
             r.exchangedDuplicates.insert("10", 1);
         },
         true},
        {"granted balls need no copies",
         [](PokemonProgress& r) {
             // Two held and one thrown make three, all covered by the three granted, so nothing
             // counts as bought.
             r.ballInventory.insert("ultra", 2);
             r.ballsUsed.insert("ultra", 1);
             r.adventure.rewardBalls.insert("ultra", 3);
         },
         true},
        {"more granted than held and thrown",
         [](PokemonProgress& r) { r.adventure.rewardBalls.insert("ultra", 1); }, false},
        {"legacy master ball at ten copies",
         [&](PokemonProgress& r) {
             // A legacy master ball is priced at 10 copies instead of 50. Eleven catches leave one
             // after the ten given.
             caughtTimes(r, 10, 11);
             r.ballInventory.insert("master", 1);
             r.legacyMasterBalls = 1;
             r.exchangedDuplicates.insert("10", 10);
         },
         true},
        {"master ball at fifty copies",
         [&](PokemonProgress& r) {
             caughtTimes(r, 10, 51);
             r.ballInventory.insert("master", 1);
             r.exchangedDuplicates.insert("10", 50);
         },
         true},
        {"fifty copies but counted as legacy",
         [&](PokemonProgress& r) {
             // The ball is priced at 10 as legacy, so 40 of the 50 copies given have nothing to
             // show for them.
             caughtTimes(r, 10, 51);
             r.ballInventory.insert("master", 1);
             r.legacyMasterBalls = 1;
             r.exchangedDuplicates.insert("10", 50);
         },
         false},
        {"more legacy balls than bought", [&](PokemonProgress& r) { r.legacyMasterBalls = 1; },
         false},
        {"negative legacy balls", [&](PokemonProgress& r) { r.legacyMasterBalls = -1; }, false},
        {"a poke key, whatever its value",
         [](PokemonProgress& r) { r.ballInventory.insert("poke", 0); }, false},
        {"an unknown key in the used balls",
         [](PokemonProgress& r) { r.ballsUsed.insert("Great", 0); }, false},
        {"held beyond two billion",
         [](PokemonProgress& r) {
             // The same amount is granted, so the books balance and the size of the stock alone
             // makes the record invalid.
             r.ballInventory.insert("ultra", 2'000'000'001);
             r.adventure.rewardBalls.insert("ultra", 2'000'000'001);
         },
         false},
        {"selected ball not held", [](PokemonProgress& r) { r.selectedBall = PokemonBall::ultra; },
         false},
        {"copies of a variant never caught",
         [](PokemonProgress& r) {
             r.ballInventory.insert("great", 2);
             r.exchangedDuplicates.insert("10", 1);
         },
         false},
        {"the last copy given",
         [&](PokemonProgress& r) {
             // One copy for two great balls is the right price, but giving it leaves none of the
             // single catch.
             caughtTimes(r, 10, 1);
             r.ballInventory.insert("great", 2);
             r.exchangedDuplicates.insert("10", 1);
         },
         false},
        {"copies of a shiny variant",
         [](PokemonProgress& r) {
             test::addCatches(r, {10, true}, 3);
             r.ballInventory.insert("great", 2);
             r.exchangedDuplicates.insert("10-shiny", 1);
         },
         false},
        {"copies given but nothing bought",
         [&](PokemonProgress& r) {
             caughtTimes(r, 10, 3);
             r.exchangedDuplicates.insert("10", 1);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record per case keeps one set-up from leaking into the next.
        PokemonProgress r(uuids);
        c.setUp(r);
        EXPECT_EQ(r.validBallEconomy(), c.valid);
    }
}

} // namespace
