/*
 * Follows an expedition from its start to its claim. Starting checks the party, then draws for a
 * stone and an egg and stores the finished reward with the trip, so claiming only pays out what
 * was already decided. A claim needs the trip's id and a time no earlier than its ready time. It
 * leaves a fork, a trip event that blocks the next start until it is cleared. Refused calls are
 * compared against a full copy of the record to show that they change nothing.
 */
#include "PokemonKit/PokemonExpeditionRules.h"
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/PokemonKit/support/PokemonTestRandom.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace nimbrel;

namespace {

const PokemonDate T(800'000'000.0);
// Water (7), electric (25), flying (16) suit the coast; fire (4) does not.
const PokemonIdentity kWater{7, false}, kElectric{25, false}, kFlying{16, false}, kFire{4, false};

// Gives the player one copy of each of the four party members, enough to send them on a trip.
// Tests must script their draws in the order the rule reads them: stone, egg, then the egg's
// species and shininess.
struct Expeditions : testing::Test {
    test::SequentialUuidSource uuids;
    const PokemonCatalog& catalog = test::speciesFixture();
    PokemonProgress p{uuids};
    test::ScriptedRandom random;

    void SetUp() override {
        p.adventure.initialized = true;
        for (const PokemonIdentity& v : {kWater, kElectric, kFlying, kFire})
            test::addCatches(p, v, 1, T);
    }

    // The egg draw's bound: first-stage, non-legendary species of open generations.
    std::uint64_t eggCandidates() const {
        // The bound is worked out from the catalogue and the player's open generations rather than
        // written as a number, so the scripted draw still fits if the fixture grows.
        const qint64 open = p.unlockedGeneration(catalog);
        return std::count_if(catalog.begin(), catalog.end(), [&](const PokemonSpecies& s) {
            return !s.legendary && !s.evolvesFrom && s.generation <= open;
        });
    }

    // Starts a trip with no stone and no egg.
    void start(const QList<PokemonIdentity>& party, PokemonBiome biome, PokemonDate at = T) {
        // 0 is the winning value of both draws, a stone from 3 and an egg from 2, so 1 and 1 give
        // neither.
        random.pushDraw(1, 3).pushDraw(1, 2);
        // In GoogleTest a failed ASSERT leaves only the function it stands in, so the calling test
        // would go on. This is also why the helpers return void.
        ASSERT_TRUE(p.startExpedition(party, biome, catalog, at, random, uuids));
    }

    // Starts a trip whose reward holds an egg of species 1 (the first candidate).
    void startWithEgg(const QList<PokemonIdentity>& party, PokemonBiome biome) {
        // With an egg, two more draws follow: the species by its place among the candidates, and
        // shininess, where 5 of 128 is not shiny.
        random.pushDraw(1, 3).pushDraw(0, 2).pushDraw(0, eggCandidates()).pushDraw(5, 128);
        ASSERT_TRUE(p.startExpedition(party, biome, catalog, T, random, uuids));
        ASSERT_TRUE(p.adventure.expedition->reward.egg);
    }

    // Filler for the egg bag. Each call takes a new id from the shared source, so the eggs remain
    // distinct.
    PokemonEgg heldEgg() { return PokemonEgg({10, false}, 5, uuids); }
};

TEST_F(Expeditions, StartIsRefusedWithoutTouchingAnything) {
    struct Case {
        const char* what;
        std::function<void(PokemonProgress&)> setup;
        QList<PokemonIdentity> party;
        PokemonDate now;
    };
    const auto none = [](PokemonProgress&) {
    };
    // Each case breaks one condition of a start that would otherwise succeed. Four members are one
    // too many. In the case of the lost copies, the single catch of species 16 minus 1 evolved
    // copy leaves none to send.
    const Case cases[] = {
        {"adventure not set up",
         [](PokemonProgress& p) { p.adventure.initialized = false; },
         {kWater},
         T},
        {"a trip stored",
         [](PokemonProgress& p) { p.adventure.expedition = PokemonExpedition(); },
         {kWater},
         T},
        {"a fork waiting",
         [](PokemonProgress& p) { p.expansion.tripEvent = PokemonTripEvent(); },
         {kWater},
         T},
        {"no party", none, {}, T},
        {"four members", none, {kWater, kElectric, kFlying, kFire}, T},
        {"a variant twice", none, {kWater, kWater}, T},
        {"a variant never caught", none, {kWater, {7, true}}, T},
        {"a member whose copies are gone",
         [](PokemonProgress& p) { p.adventure.evolvedCopies.insert(QStringLiteral("16"), 1); },
         {kWater, kFlying},
         T},
        {"a lead the catalogue lacks",
         [](PokemonProgress& p) {
             // The species is owned but missing from the catalogue, so the refusal comes from the
             // catalogue lookup and not from ownership.
             test::addCatches(p, {999, false}, 1);
         },
         {{999, false}, kWater},
         T},
        {"a time that is not finite",
         none,
         {kWater},
         PokemonDate(std::numeric_limits<double>::infinity())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PokemonProgress q = p;
        c.setup(q);
        const PokemonProgress before = q;
        test::ScriptedRandom silent;
        EXPECT_FALSE(
            q.startExpedition(c.party, PokemonBiome::coast, catalog, c.now, silent, uuids));
        EXPECT_EQ(q, before);
        // The checks come before the first draw, so a refused start does not shift the random
        // sequence.
        EXPECT_EQ(silent.reads(), 0u);
    }
}

TEST_F(Expeditions, RewardFollowsTheMembersThatSuitTheBiome) {
    struct Case {
        QList<PokemonIdentity> party;
        qint64 m, great, ultra, berries, candy;
    };
    // With m members suited to the biome, the reward is 1 + m great balls, one ultra ball if m is
    // at least 1, 2 + m berries and 6 + 3m candy. For m = 2 that gives 3, 1, 4 and 12.
    const Case cases[] = {
        {{kFire}, 0, 1, 0, 2, 6},
        {{kWater}, 1, 2, 1, 3, 9},
        {{kWater, kElectric, kFire}, 2, 3, 1, 4, 12},
        {{kFire, kWater, kElectric}, 2, 3, 1, 4, 12},
        {{kWater, kElectric, kFlying}, 3, 4, 1, 5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        PokemonProgress q = p;
        random.pushDraw(1, 3).pushDraw(1, 2);
        ASSERT_TRUE(q.startExpedition(c.party, PokemonBiome::coast, catalog, T, random, uuids));
        const PokemonExpedition& trip = *q.adventure.expedition;
        EXPECT_EQ(trip.matchingCount, c.m);
        // The party keeps the order it was given. That matters because its first member leads and
        // decides the candy family: the two cases with m = 2 hold the same members but pay the
        // families of 7 and 4.
        EXPECT_EQ(trip.party, c.party);
        const PokemonTripReward expected{c.great, c.ultra, c.berries,   c.party.front().speciesID,
                                         c.candy, 0,       std::nullopt};
        EXPECT_EQ(trip.reward, expected);
        EXPECT_TRUE(test::passesValidation(q));
    }
    EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(Expeditions, StoneAndEggComeFromTheirDraws) {
    // 0 of 3 wins the stone and 1 of 2 misses the egg, which shows that the two draws are
    // independent.
    random.pushDraw(0, 3).pushDraw(1, 2);
    ASSERT_TRUE(p.startExpedition({kFire}, PokemonBiome::cave, catalog, T, random, uuids));
    EXPECT_EQ(p.adventure.expedition->reward.stone, 1);
    EXPECT_FALSE(p.adventure.expedition->reward.egg);

    // A stored trip would block the next start. Dropping it without a claim leaves no fork behind
    // either.
    p.adventure.expedition.reset();
    startWithEgg({kFire}, PokemonBiome::cave);
    const PokemonEgg& egg = *p.adventure.expedition->reward.egg;
    EXPECT_EQ(egg.pokemon, (PokemonIdentity{1, false}));
    EXPECT_EQ(egg.requiredCatches, 10); // capture rate 45
    EXPECT_EQ(p.adventure.expedition->reward.stone, 0);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(Expeditions, TheLeadsFamilyIsOneTheCatalogueHolds) {
    // A line that names a species missing from the catalogue keys its candy by the smallest
    // id that is present.
    PokemonCatalog catalogue = catalog;
    for (PokemonSpecies& s : catalogue) {
        if (s.id == 7)
            s.evolutionIDs = {5, 7, 8};
    }
    random.pushDraw(1, 3).pushDraw(1, 2);
    ASSERT_TRUE(p.startExpedition({kWater}, PokemonBiome::coast, catalogue, T, random, uuids));
    // Simply taking the smallest listed id would give 5, a family under which no species of this
    // catalogue could be found.
    EXPECT_EQ(p.adventure.expedition->reward.candyFamily, 7);
}

TEST_F(Expeditions, TripTakesItsBiomesHours) {
    const std::pair<PokemonBiome, double> lengths[] = {{PokemonBiome::forest, 3'600},
                                                       {PokemonBiome::coast, 7'200},
                                                       {PokemonBiome::mountain, 10'800},
                                                       {PokemonBiome::cave, 7'200}};
    for (const auto& [biome, seconds] : lengths) {
        SCOPED_TRACE(rawValue(biome).toStdString());
        // The round before ended in a claim, which left a fork. Either a stored trip or a fork
        // would make the next start fail, so both are cleared.
        p.adventure.expedition.reset();
        p.expansion.tripEvent.reset();
        start({kFire}, biome);
        const QUuid id = p.adventure.expedition->id;
        EXPECT_EQ(p.adventure.expedition->startedAt, T);
        EXPECT_EQ(p.adventure.expedition->readyAt, T.addingSeconds(seconds));
        const PokemonProgress underWay = p;
        // One second early is refused without a change, while the exact ready time is accepted, so
        // the limit is inclusive.
        EXPECT_FALSE(p.claimExpedition(id, T.addingSeconds(seconds - 1)));
        EXPECT_EQ(p, underWay);
        EXPECT_TRUE(p.claimExpedition(id, T.addingSeconds(seconds)));
    }
}

TEST_F(Expeditions, ClaimPaysTheRewardAndLeavesAFork) {
    // A goal that counts trips, with no progress yet, to show that a claim also reaches the goals
    // and not only the research cards.
    p.goals.tasks = {PokemonGoalTask{PokemonGoalKind::trip, PokemonTerrain::all, 1, 0, false}};
    p.adventure.candy.insert(QStringLiteral("7"), 2);
    startWithEgg({kWater, kElectric, kFire}, PokemonBiome::coast);
    const PokemonExpedition trip = *p.adventure.expedition;
    const PokemonDate ready = trip.readyAt;

    const PokemonProgress before = p;
    // A fresh id matches no stored trip, so a claim meant for another trip cannot end this one.
    // The second call has the right id but a time that is not a number.
    EXPECT_FALSE(p.claimExpedition(uuids.next(), ready));
    EXPECT_FALSE(p.claimExpedition(trip.id, PokemonDate(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(p, before);

    // Claimed long after it was ready: it waited.
    ASSERT_TRUE(p.claimExpedition(trip.id, ready.addingSeconds(86'400)));
    EXPECT_FALSE(p.adventure.expedition);
    // Two of the three members suit the coast: water and electric do, fire does not. That gives 3
    // great balls, 1 ultra ball, 4 berries and 12 candy.
    EXPECT_EQ(p.quantity(PokemonBall::great), 3);
    EXPECT_EQ(p.quantity(PokemonBall::ultra), 1);
    EXPECT_EQ(p.adventure.rewardBalls,
              (QMap<QString, qint64>{{QStringLiteral("great"), 3}, {QStringLiteral("ultra"), 1}}));
    EXPECT_EQ(p.adventure.berries, 4);
    EXPECT_EQ(p.adventure.evolutionStones, 0);
    // The 12 candy are added to the 2 already there, under the family of the lead.
    EXPECT_EQ(p.adventure.candy.value(QStringLiteral("7")), 14);
    ASSERT_EQ(p.adventure.eggs.size(), 1);
    EXPECT_EQ(p.adventure.eggs[0], *trip.reward.egg);
    // The incubator was empty, so the first egg to arrive goes straight into it.
    EXPECT_EQ(p.adventure.incubating, trip.reward.egg->id);
    EXPECT_EQ(p.adventure.visited, (std::set<PokemonBiome>{PokemonBiome::coast}));
    EXPECT_EQ(p.adventure.tripsCompleted, 1);
    // The fork remembers the trip's id, its biome and the lead's species. The last field is true
    // because at least one member suited the biome.
    EXPECT_EQ(p.expansion.tripEvent, (PokemonTripEvent{trip.id, PokemonBiome::coast, 7, true}));
    EXPECT_EQ(p.adventure.research[2].kind, PokemonResearch::expedition);
    EXPECT_EQ(p.adventure.research[2].progress, 1);
    EXPECT_EQ(p.goals.tasks[0].progress, 1);
    EXPECT_TRUE(test::passesValidation(p));

    // The fork blocks the next trip until it is resolved.
    test::ScriptedRandom silent;
    // The trip itself is gone by now, so the fork is what refuses this start.
    EXPECT_FALSE(p.startExpedition({kFire}, PokemonBiome::coast, catalog, ready, silent, uuids));
}

TEST_F(Expeditions, ForkOfATripWithNoMatchCannotBeExplored) {
    start({kFire}, PokemonBiome::coast);
    const PokemonExpedition trip = *p.adventure.expedition;
    ASSERT_TRUE(p.claimExpedition(trip.id, trip.readyAt));
    // The fork appears even when no member suited the biome, but its last field is then false. The
    // lead is species 4.
    EXPECT_EQ(p.expansion.tripEvent, (PokemonTripEvent{trip.id, PokemonBiome::coast, 4, false}));
}

TEST_F(Expeditions, AWaitingForkIsKept) {
    start({kWater}, PokemonBiome::forest);
    const PokemonTripEvent earlier{uuids.next(), PokemonBiome::cave, 25, true};
    // Placed after the start, because a fork that was already waiting would have refused it.
    p.expansion.tripEvent = earlier;
    p.adventure.tripsCompleted = 1;
    ASSERT_TRUE(p.claimExpedition(p.adventure.expedition->id, T.addingSeconds(3'600)));
    // The earlier fork wins and the new trip adds none, yet the trip is still counted and goes
    // from 1 to 2.
    EXPECT_EQ(p.expansion.tripEvent, earlier);
    EXPECT_EQ(p.adventure.tripsCompleted, 2);
}

TEST_F(Expeditions, AFullBagBlocksOnlyARewardWithAnEgg) {
    startWithEgg({kWater}, PokemonBiome::forest);
    // Six eggs fill the bag. The claim is refused as a whole, so the balls, berries and candy stay
    // with the stored trip until there is room.
    for (int i = 0; i < 6; ++i)
        p.adventure.eggs.append(heldEgg());
    const PokemonProgress full = p;
    EXPECT_FALSE(p.claimExpedition(p.adventure.expedition->id, T.addingSeconds(3'600)));
    EXPECT_EQ(p, full);
    // With five eggs the sixth joins the bag, and the incubator stays with its own egg.
    const QUuid incubated = p.adventure.eggs[0].id;
    p.adventure.eggs.removeLast();
    // Marks the first egg as the one being incubated, so the claim below can show that a newcomer
    // does not take its place.
    p.adventure.incubating = incubated;
    ASSERT_TRUE(p.claimExpedition(p.adventure.expedition->id, T.addingSeconds(3'600)));
    EXPECT_EQ(p.adventure.eggs.size(), 6);
    EXPECT_EQ(p.adventure.incubating, incubated);
    EXPECT_TRUE(test::passesValidation(p));

    // A reward without an egg is claimed whatever the bag holds.
    p.expansion.tripEvent.reset();
    start({kWater}, PokemonBiome::forest);
    EXPECT_TRUE(p.claimExpedition(p.adventure.expedition->id, T.addingSeconds(3'600)));
}

} // namespace
