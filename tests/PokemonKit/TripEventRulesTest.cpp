/*
 * Exercises how a pending trip fork is resolved and which backgrounds and decorations a player may
 * pick. The fixture gives each test a fresh record and one trip id, and a helper writes a fork for
 * that id straight into the record, so no trip has to be played. Refused calls go through
 * expectRefused, while accepted calls are followed by checks on the fields they touch. The two
 * tables rebuild the record for each row, apply one earning step and then put the unlock queries
 * to it, so no row inherits progress from the one before.
 */
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonRuleChecks.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/PokemonKit/support/PokemonTestPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nimbrel;

namespace {

struct TripEventRules : testing::Test {
    // Members are initialised in the order they are declared, so the source has to come before the
    // record and the trip id that draw on it.
    test::SequentialUuidSource uuids;
    PokemonProgress p{uuids};
    const QUuid tripID = uuids.next();

    // A fork left by a claimed trip to the mountain whose lead is of family 4.
    void pendingFork(bool canExplore) {
        // Validation refuses a fork in a record with no completed trip, so the counter is raised
        // together with it.
        p.adventure.tripsCompleted = 1;
        p.expansion.tripEvent = PokemonTripEvent{tripID, PokemonBiome::mountain, 4, canExplore};
    }
};

TEST_F(TripEventRules, OnlyThePendingForkOfThatTripResolves) {
    auto resolve = [](QUuid id, bool explore) {
        return [id, explore](PokemonProgress& q) {
            return q.resolveTripEvent(id, explore);
        };
    };
    test::expectRefused(p, resolve(tripID, false)); // nothing pending
    pendingFork(true);
    // The fork is pending and may be explored here, so a foreign id and a null id are refused for
    // the id alone.
    test::expectRefused(p, resolve(uuids.next(), false));
    test::expectRefused(p, resolve(QUuid(), true));
}

TEST_F(TripEventRules, ExploringNeedsAMatchingPartyTheSafeRoutePaysBerries) {
    pendingFork(false);
    // The refusal must leave the fork pending, because the safe route below resolves that same
    // fork.
    test::expectRefused(p, [&](PokemonProgress& q) { return q.resolveTripEvent(tripID, true); });

    // Starting from 1 instead of 0 shows that the payment of 2 is added to the berries held: 1 + 2
    // = 3.
    p.adventure.berries = 1;
    ASSERT_TRUE(p.resolveTripEvent(tripID, false));
    EXPECT_FALSE(p.expansion.tripEvent);
    EXPECT_EQ(p.adventure.berries, 3);
    EXPECT_TRUE(p.ballInventory.isEmpty());
    EXPECT_TRUE(p.adventure.candy.isEmpty());
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(TripEventRules, ExploringPaysGreatBallsAndCandyOfTheTripsFamily) {
    pendingFork(true);
    // Candy of another family is put in first, to show that the reward of 3 goes under the fork's
    // family 4 and leaves the 7 of family 1 alone.
    p.adventure.candy.insert(QStringLiteral("1"), 7);
    ASSERT_TRUE(p.resolveTripEvent(tripID, true));
    EXPECT_FALSE(p.expansion.tripEvent);
    EXPECT_EQ(p.adventure.candy,
              (QMap<QString, qint64>{{QStringLiteral("1"), 7}, {QStringLiteral("4"), 3}}));
    EXPECT_EQ(p.quantity(PokemonBall::great), 2);
    // Reward balls are entered in this ledger as well as in the inventory, which lets validation
    // account for 2 great balls that no exchange paid for.
    EXPECT_EQ(p.adventure.rewardBalls.value(QStringLiteral("great")), 2);
    EXPECT_EQ(p.adventure.berries, 0);
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(TripEventRules, BackgroundsOpenWithAlbumsAndBadges) {
    using B = PokemonBiome;
    const struct {
        const char* name;
        std::function<void(PokemonProgress&)> earn;
        // The complete set of open backgrounds; a biome left out of it is expected to be locked.
        std::set<B> open;
    } cases[] = {
        {"a new game", [](PokemonProgress&) {}, {B::forest}},
        {"the starters album",
         [](PokemonProgress& q) { q.expansion.albums.insert(PokemonAlbum::starters); },
         {B::forest, B::coast}},
        {"a badge",
         [](PokemonProgress& q) { q.expansion.badges.insert(PokemonGym::water); },
         {B::forest, B::mountain}},
        {"the forest album",
         [](PokemonProgress& q) { q.expansion.albums.insert(PokemonAlbum::forest); },
         {B::forest, B::cave}},
        {"other albums open nothing",
         [](PokemonProgress& q) {
             q.expansion.albums = {PokemonAlbum::eevee, PokemonAlbum::ocean, PokemonAlbum::cave};
         },
         {B::forest}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p = PokemonProgress(uuids);
        c.earn(p);
        // Asking about each biome tests both directions, so a background that opens too early
        // fails just like one that stays shut.
        for (B biome : allCases<B>())
            EXPECT_EQ(p.backgroundUnlocked(biome), c.open.contains(biome))
                << rawValue(biome).toStdString();
    }
}

TEST_F(TripEventRules, DecorationsOpenWithHeartsTheEeveeAlbumOrACompletedTrail) {
    using D = PokemonDecoration;
    const struct {
        const char* name;
        std::function<void(PokemonProgress&)> earn;
        bool flowers, stars;
    } cases[] = {
        {"a new game", [](PokemonProgress&) {}, false, false},
        {"4 hearts on every variant",
         [](PokemonProgress& q) {
             // The hearts come to 8 in total, but the threshold of 5 is counted per variant, so 4
             // and 4 open nothing.
             test::addCatches(q, {7, false}, 1);
             test::addCatches(q, {25, true}, 1);
             q.adventure.hearts = {{QStringLiteral("7"), 4}, {QStringLiteral("25-shiny"), 4}};
         },
         false, false},
        {"5 hearts on one variant",
         [](PokemonProgress& q) {
             test::addCatches(q, {25, true}, 1);
             q.adventure.hearts = {{QStringLiteral("25-shiny"), 5}};
         },
         true, false},
        {"hearts of a variant never caught",
         [](PokemonProgress& q) {
             // Far more than 5 hearts, yet they count for nothing without a catch of that variant.
             q.adventure.hearts = {{QStringLiteral("25"), 50}};
         },
         false, false},
        {"the eevee album",
         [](PokemonProgress& q) { q.expansion.albums.insert(PokemonAlbum::eevee); }, false, true},
        {"a completed trail",
         [](PokemonProgress& q) {
             q.expansion.trails.insert(QStringLiteral("144"), PokemonLegendTrail{3, 1, true});
         },
         false, true},
        {"a trail that is only open",
         [](PokemonProgress& q) {
             // More encounters than the completed trail above, but the completed flag decides, not
             // the number of encounters.
             q.expansion.trails.insert(QStringLiteral("144"), PokemonLegendTrail{3, 4, false});
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p = PokemonProgress(uuids);
        c.earn(p);
        EXPECT_TRUE(p.decorationUnlocked(D::leaves));
        EXPECT_EQ(p.decorationUnlocked(D::flowers), c.flowers);
        EXPECT_EQ(p.decorationUnlocked(D::stars), c.stars);
    }
}

TEST_F(TripEventRules, DecoratingNeedsBothChoicesOpen) {
    auto decorate = [](PokemonBiome b, PokemonDecoration d) {
        return [b, d](PokemonProgress& q) {
            return q.decorate(b, d);
        };
    };
    // Leaves are open from the start, so this refusal comes from the mountain, which needs a
    // badge.
    test::expectRefused(p, decorate(PokemonBiome::mountain, PokemonDecoration::leaves));
    p.expansion.badges.insert(PokemonGym::rock);
    // With the badge the mountain is open, and now the flowers are what is refused, since no
    // variant has hearts.
    test::expectRefused(p, decorate(PokemonBiome::mountain, PokemonDecoration::flowers));
    ASSERT_TRUE(p.decorate(PokemonBiome::mountain, PokemonDecoration::leaves));
    EXPECT_EQ(p.expansion.background, PokemonBiome::mountain);
    EXPECT_EQ(p.expansion.decoration, PokemonDecoration::leaves);
    EXPECT_TRUE(p.decorate(PokemonBiome::forest, PokemonDecoration::leaves));
    EXPECT_EQ(p.expansion.background, PokemonBiome::forest);
}

} // namespace
