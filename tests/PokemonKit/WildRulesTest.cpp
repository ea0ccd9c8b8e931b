/*
 * Checks the wild encounter rules of a save record: starting lures and outbreaks, weighing a
 * species, drawing one by weight and counting the boosts down. The tests set the record's fields
 * directly, call one rule and compare the result, while refusals go through expectRefused, which
 * also demands an unchanged record. Where the exact pick matters the draws are scripted; where
 * only the countdown matters a seeded generator serves. The expected weights are products: 1,
 * doubled if unowned, tripled in a favoured biome without a terrain, doubled by each matching
 * boost and tripled for a target of the album lure.
 */
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonRuleChecks.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/PokemonKit/support/PokemonTestPrinters.h"
#include "tests/PokemonKit/support/PokemonTestRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace nimbrel;

namespace {

using B = PokemonBiome;

// Members are initialised in the order they are declared, so uuids must stay above p, whose
// constructor takes it. GoogleTest builds a new fixture for each test, so changes to p do not
// reach the next one.
struct WildRules : testing::Test {
    test::SequentialUuidSource uuids;
    PokemonProgress p{uuids};
    const PokemonCatalog& catalog = test::speciesFixture();
    const PokemonDate now = test::utcDate(2025, 3, 5, 12);
};

TEST_F(WildRules, LureCostsThreeBerriesAndOneRunsAtATime) {
    auto lure = [](PokemonProgress& q) {
        return q.activateLure(B::cave);
    };
    // Two berries are one short of the price; three are exactly enough and leave 0.
    p.adventure.berries = 2;
    test::expectRefused(p, lure);
    p.adventure.berries = 3;
    ASSERT_TRUE(p.activateLure(B::coast));
    EXPECT_EQ(p.adventure.berries, 0);
    EXPECT_EQ(p.expansion.lure, (PokemonEncounterBoost{B::coast, 10}));
    EXPECT_TRUE(test::passesValidation(p));
    // With 30 berries the price is no obstacle, so only the running coast lure can cause the
    // refusal, even though the new one is for the cave.
    p.adventure.berries = 30;
    test::expectRefused(p, lure);
}

TEST_F(WildRules, OutbreaksStartAtMostEveryTwelveHours) {
    // Wraps a start time in a rule that expectRefused can apply to the record. The time is
    // captured by value because the returned lambda outlives this call.
    auto outbreak = [](PokemonDate at) {
        return [at](PokemonProgress& q) {
            return q.activateOutbreak(B::forest, at);
        };
    };
    // These run before any outbreak exists, so only the time itself can be the reason to refuse.
    // NaN compares false with everything, so a plain "too early" comparison would not catch it.
    test::expectRefused(p, outbreak(PokemonDate(std::nan(""))));
    test::expectRefused(p, outbreak(PokemonDate(INFINITY)));

    ASSERT_TRUE(p.activateOutbreak(B::mountain, now));
    EXPECT_EQ(p.expansion.outbreak, (PokemonEncounterBoost{B::mountain, 10}));
    EXPECT_EQ(p.expansion.outbreakAvailableAt, now.addingSeconds(43'200));
    EXPECT_TRUE(test::passesValidation(p));
    // Twelve hours later it still runs: no second one.
    test::expectRefused(p, outbreak(now.addingSeconds(43'200)));

    // Clearing the outbreak leaves the waiting time as the only obstacle: 43,199 seconds is one
    // too early, 43,200 is just enough. The next limit counts from the second start, 43,200 +
    // 43,200 = 86,400.
    p.expansion.outbreak.reset(); // used up
    test::expectRefused(p, outbreak(now.addingSeconds(43'199)));
    ASSERT_TRUE(p.activateOutbreak(B::forest, now.addingSeconds(43'200)));
    EXPECT_EQ(p.expansion.outbreakAvailableAt, now.addingSeconds(86'400));
}

// Full example for species 16 on the coast: 1 x 2 (unowned) x 3 (biome) x 2 (lure) x 2 (outbreak)
// = 24. Setting a terrain drops the 3 and gives 8, and owning the species drops the 2 and gives
// 12.
TEST_F(WildRules, EncounterWeightOfTheRecordsState) {
    // Species 16 (normal, flying) suits the coast; 4 (fire) does not.
    const struct {
        const char* name;
        qint64 species;
        PokemonTerrain terrain;
        bool owned, boosts;
        qint64 weight;
    } cases[] = {
        {"unowned, favoured, lured and out-broken", 16, PokemonTerrain::all, false, true, 24},
        {"the biome counts only without a terrain", 16, PokemonTerrain::water, false, true, 8},
        {"owned", 16, PokemonTerrain::all, true, true, 12},
        {"no boosts", 16, PokemonTerrain::all, false, false, 6},
        {"another biome's species", 4, PokemonTerrain::all, false, true, 2},
        {"owned elsewhere", 4, PokemonTerrain::all, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, or catches and boosts from an earlier row would change the
        // later weights.
        p = PokemonProgress(uuids);
        p.adventure.biome = B::coast;
        p.terrain = c.terrain;
        if (c.owned)
            test::addCatches(p, {c.species, true}, 1); // any variant owns the species
        if (c.boosts) {
            // The lure has 1 encounter left and the outbreak 10, yet each just doubles the weight:
            // the remaining count does not scale it.
            p.expansion.lure = PokemonEncounterBoost{B::coast, 1};
            p.expansion.outbreak = PokemonEncounterBoost{B::coast, 10};
        }
        EXPECT_EQ(p.encounterWeight(test::speciesById(c.species)), c.weight);
    }
}

TEST_F(WildRules, DrawTakesItsInputsFromTheRecord) {
    // Two common species: 1 is grass and water (it suits the forest and the water terrain),
    // 7 is water only. The second draw picks within the summed weights S.
    PokemonCatalog pair{
        test::makeSpecies(1, {QStringLiteral("grass"), QStringLiteral("water")}, 200),
        test::makeSpecies(7, {QStringLiteral("water")}, 200)};
    pair[0].evolutionIDs = {1};
    const struct {
        const char* name;
        std::function<void(PokemonProgress&)> setUp;
        std::uint64_t weightSum;
        // Equals the weight of species 1 minus one, because draws count from 0. With 6 + 2, draws
        // 0 to 5 pick species 1 and draws 6 and 7 pick species 7.
        std::uint64_t lastOfFirst; // the highest second draw that still picks species 1
    } cases[] = {
        {"favoured biome without a terrain: 6 + 2", [](PokemonProgress&) {}, 8, 5},
        {"no biome on the water terrain: 2 + 2",
         [](PokemonProgress& q) { q.terrain = PokemonTerrain::water; }, 4, 1},
        {"species 1 owned: 1 + 2",
         [](PokemonProgress& q) {
             q.terrain = PokemonTerrain::water;
             test::addCatches(q, {1, false}, 1);
         },
         3, 0},
        {"a forest lure and outbreak: 8 + 2",
         [](PokemonProgress& q) {
             q.terrain = PokemonTerrain::water;
             // The terrain switches off the biome's factor of 3 but not the boosts: species 1
             // weighs 2 x 2 x 2 = 8, while 7 does not suit the forest and stays at 2.
             q.expansion.lure = PokemonEncounterBoost{B::forest, 5};
             q.expansion.outbreak = PokemonEncounterBoost{B::forest, 5};
         },
         10, 7},
        {"album lure on the missing 7: 1 + 6",
         [](PokemonProgress& q) {
             q.terrain = PokemonTerrain::water;
             test::addCatches(q, {1, false}, 1);
             // Species 1 is owned and weighs 1; species 7 is still missing from the album, so its
             // 2 is tripled to 6.
             q.goals.lureAlbum = PokemonAlbum::starters;
             q.goals.lureRemaining = 4;
         },
         7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tries both sides of the border between the two species, so a weight that is off by one
        // in either direction shows.
        for (std::uint64_t second : {c.lastOfFirst, c.lastOfFirst + 1}) {
            // Reset for each draw as well as each case, since a successful draw counts the boosts
            // down.
            p = PokemonProgress(uuids);
            p.adventure.biome = B::forest;
            c.setUp(p);
            test::ScriptedRandom random;
            random.pushDraw(0, 60).pushDraw(second, c.weightSum).pushDraw(0, 128);
            const auto drawn = p.nextWildEncounter(pair, random);
            EXPECT_EQ(drawn, (PokemonIdentity{second == c.lastOfFirst ? 1 : 7, true}));
            // All three scripted draws must have been used; a leftover would mean that the rule
            // skipped a step.
            EXPECT_EQ(random.remaining(), 0u);
        }
    }
}

TEST_F(WildRules, EveryDrawnEncounterUsesUpTheBoosts) {
    // The boosts are for two different biomes, so at least one does not match the current biome,
    // and both must still count down.
    p.expansion.lure = PokemonEncounterBoost{B::cave, 10};
    p.expansion.outbreak = PokemonEncounterBoost{B::coast, 3};
    p.expansion.outbreakAvailableAt = now;
    test::SplitMix64Random random(99);
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(p.nextWildEncounter(catalog, random));
    // Nine draws take the lure from 10 to 1. The outbreak ended at the third, but its waiting time
    // must survive it. The tenth draw then removes the lure instead of leaving it at 0.
    EXPECT_EQ(p.expansion.lure, (PokemonEncounterBoost{B::cave, 1}));
    EXPECT_FALSE(p.expansion.outbreak);
    EXPECT_EQ(p.expansion.outbreakAvailableAt, now);
    EXPECT_TRUE(test::passesValidation(p));
    ASSERT_TRUE(p.nextWildEncounter(catalog, random));
    EXPECT_FALSE(p.expansion.lure);
}

TEST_F(WildRules, NothingDrawnFromAnEmptyPoolAndNothingCountedDown) {
    p.terrain = PokemonTerrain::volcano;
    p.expansion.lure = PokemonEncounterBoost{B::cave, 4};
    p.goals.trackedAlbum = p.goals.lureAlbum = PokemonAlbum::volcano;
    p.goals.lureRemaining = 2;
    // The only species is a water type, so the volcano terrain leaves nothing to choose from.
    const PokemonCatalog noFire{test::makeSpecies(7, {QStringLiteral("water")}, 45)};
    test::ScriptedRandom random; // any draw would read past the end
    test::expectRefused(p, [&](PokemonProgress& q) { return q.nextWildEncounter(noFire, random); });
}

TEST_F(WildRules, AlbumLureCountsDownOnlyWhileItHasTargets) {
    test::SplitMix64Random random(5);
    // All of the fixture's ocean species (7, 129) are caught: no targets, no count.
    test::addCatches(p, {7, false}, 1);
    // Catching both species gives the ocean album no target left, so the count must stay at 3
    // although an encounter is drawn.
    test::addCatches(p, {129, false}, 1);
    p.goals.lureAlbum = PokemonAlbum::ocean;
    p.goals.lureRemaining = 3;
    ASSERT_TRUE(p.nextWildEncounter(catalog, random));
    EXPECT_EQ(p.goals.lureRemaining, 3);

    // The starters album still misses 1 and 4: the lure runs down and ends at 0.
    p.goals.lureAlbum = PokemonAlbum::starters;
    // Drawing an encounter does not catch it, so the album keeps its targets through both draws
    // and the count goes 2, 1, 0. At 0 the album is cleared too.
    p.goals.lureRemaining = 2;
    ASSERT_TRUE(p.nextWildEncounter(catalog, random));
    EXPECT_EQ(p.goals.lureRemaining, 1);
    EXPECT_EQ(p.goals.lureAlbum, PokemonAlbum::starters);
    ASSERT_TRUE(p.nextWildEncounter(catalog, random));
    EXPECT_EQ(p.goals.lureRemaining, 0);
    EXPECT_FALSE(p.goals.lureAlbum);
    EXPECT_TRUE(test::passesValidation(p));
}

} // namespace
