/*
 * Runs the adventure rules of a progress record against a small fixture catalogue at a fixed time.
 * Where chance matters, a scripted source lists the expected draws as value and bound, so the
 * order and the ranges in which the rules draw are part of what is tested. Calls that must do
 * nothing go through expectRefused, and many tests finish by validating the record, because a rule
 * has to leave its counters consistent with each other.
 */
#include "PokemonKit/PokemonAdventureRules.h"
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonRuleChecks.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/PokemonKit/support/PokemonTestPrinters.h"
#include "tests/PokemonKit/support/PokemonTestRandom.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nimbrel;

namespace {

// The fixture's first-stage, non-legendary species of generation 1, in catalogue order: the
// egg candidates of a new record.
const qint64 kEggCandidates[] = {1,  4,  7,  10, 16, 25,  27,  35,  37, 41,
                                 63, 66, 74, 81, 92, 124, 129, 133, 147};
// The 19 candidates are the bound of the egg draw, so a change to the list changes the scripted
// draws as well.
constexpr std::uint64_t kCandidateCount = std::size(kEggCandidates);

// The id source is declared before the record because the record is built from it. The record
// starts empty for each test.
struct AdventureRules : testing::Test {
    test::SequentialUuidSource uuids;
    PokemonProgress p{uuids};
    const PokemonCatalog& catalog = test::speciesFixture();
    const PokemonDate now = test::utcDate(2025, 3, 5, 9);
};

TEST_F(AdventureRules, SetUpGivesStartingItemsCandyForCatchesAnEggAndABiome) {
    test::addCatches(p, {1, false}, 2);
    test::addCatches(p, {2, false}, 1);
    test::addCatches(p, {1, true}, 1);    // a shiny record counts with its own count
    test::addCatches(p, {37, false}, 2);  // another family
    test::addCatches(p, {999, false}, 4); // not in the catalogue: no candy
    p.adventure.berries = 7;              // set, not added

    // Egg: candidate 18 of 19 (species 147, capture rate 44), shiny; then the third of the
    // biomes other than forest.
    test::ScriptedRandom random;
    // Draws come in this order: egg, shiny, biome. Index 18 is the last candidate, 147; a 0 out of
    // 128 means shiny; index 2 of coast, mountain and cave is cave.
    random.pushDraw(18, kCandidateCount).pushDraw(0, 128).pushDraw(2, 3);
    p.prepareAdventure(catalog, now, random, uuids);

    const PokemonAdventure& a = p.adventure;
    EXPECT_TRUE(a.initialized);
    EXPECT_EQ(a.berries, 5);
    EXPECT_EQ(a.evolutionStones, 1);
    // Candy is 3 for each catch, kept under the family's id as text. Species 1 and 2 share a
    // family: 2 + 1 + 1 catches give 12, and the 2 catches of 37 give 6.
    EXPECT_EQ(a.candy,
              (QMap<QString, qint64>{{QStringLiteral("1"), 12}, {QStringLiteral("37"), 6}}));
    ASSERT_EQ(a.eggs.size(), 1);
    EXPECT_EQ(a.eggs[0].pokemon, (PokemonIdentity{147, true}));
    // Capture rate 44 is below 100, so this egg needs 10 catches, and it starts incubating at
    // once.
    EXPECT_EQ(a.eggs[0].requiredCatches, 10);
    EXPECT_EQ(a.eggs[0].caughtCount, 0);
    EXPECT_EQ(a.incubating, a.eggs[0].id);
    EXPECT_EQ(a.biome, PokemonBiome::cave);
    // A biome lasts 43,200 seconds, which is 12 hours.
    EXPECT_EQ(a.biomeChangesAt, now.addingSeconds(43'200));
    // Nothing left over means that the set-up made each of the three draws.
    EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(AdventureRules, SetUpRunsOnceAndNeedsACatalogueAndAFiniteTime) {
    test::SplitMix64Random random(7);
    auto setUp = [&](const PokemonCatalog& species, PokemonDate at) {
        // Species and time are captured by copy because they are parameters of the outer lambda
        // and are gone when the inner one runs. The set-up returns nothing, so the false is
        // supplied here as its refusal.
        return [&, species, at](PokemonProgress& q) {
            q.prepareAdventure(species, at, random, uuids);
            return false;
        };
    };
    test::expectRefused(p, setUp({}, now));
    test::expectRefused(p, setUp(catalog, PokemonDate(std::nan(""))));

    p.prepareAdventure(catalog, now, random, uuids);
    ASSERT_TRUE(p.adventure.initialized);
    // The first biome is drawn from the other three, as if the adventure were leaving forest.
    EXPECT_NE(p.adventure.biome, PokemonBiome::forest);
    EXPECT_TRUE(test::passesValidation(p));
    // Later, past the biome's change time, the set-up still does nothing at all.
    p.adventure.berries = 0;
    test::expectRefused(p, setUp(catalog, now.addingSeconds(1e6)));
}

TEST_F(AdventureRules, SetUpWithoutEggCandidatesKeepsTheEggsItHas) {
    // Every first stage is legendary or of a locked generation; 2 evolves from 1.
    PokemonCatalog noCandidates{
        test::makeSpecies(1, {QStringLiteral("normal")}, 200, 1, true),
        test::makeSpecies(2, {QStringLiteral("normal")}, 200, 1),
        test::makeSpecies(3, {QStringLiteral("fire")}, 200, 2),
    };
    noCandidates[1].evolvesFrom = 1;
    const PokemonEgg held({1, false}, 5, uuids);
    p.adventure.eggs = {held};
    // The incubating id must name an egg in the list, and the set-up has to leave that pair alone
    // when it makes no new egg.
    p.adventure.incubating = held.id;

    test::ScriptedRandom random; // the biome draw only: an egg draw would read past the end
    random.pushDraw(0, 3);
    p.prepareAdventure(noCandidates, now, random, uuids);
    EXPECT_TRUE(p.adventure.initialized);
    EXPECT_EQ(p.adventure.eggs, QList<PokemonEgg>{held});
    EXPECT_EQ(p.adventure.incubating, held.id);
    // Draw 0 takes the first biome after forest.
    EXPECT_EQ(p.adventure.biome, PokemonBiome::coast);
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(AdventureRules, EggNeedsTenCatchesBelowCaptureRate100) {
    // The rates 99 and 100 sit on the two sides of the limit: 99 still needs 10 catches, 100 needs
    // 5.
    const struct {
        qint64 captureRate, required;
    } cases[] = {{3, 10}, {99, 10}, {100, 5}, {255, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captureRate);
        test::ScriptedRandom random;
        // A catalogue of one species still costs a draw, with bound 1. The 1 out of 128 gives an
        // ordinary egg, as only 0 is known here to give a shiny one.
        random.pushDraw(0, 1).pushDraw(1, 128);
        const auto egg = p.makeEgg({test::makeSpecies(50, {}, c.captureRate)}, random, uuids);
        ASSERT_TRUE(egg);
        EXPECT_EQ(egg->pokemon, (PokemonIdentity{50, false}));
        EXPECT_EQ(egg->requiredCatches, c.required);
    }
}

TEST_F(AdventureRules, EggCandidatesFollowTheOpenGenerations) {
    // With half of generation 1 caught, generation 2's first stages join the candidates.
    test::SplitMix64Random seeded(1);
    std::set<qint64> seen;
    for (int i = 0; i < 400; ++i)
        seen.insert(p.makeEgg(catalog, seeded, uuids)->pokemon.speciesID);
    EXPECT_EQ(seen, std::set<qint64>(std::begin(kEggCandidates), std::end(kEggCandidates)));

    // Catching the whole first generation of the fixture is more than the half needed to open the
    // second.
    for (const PokemonSpecies& s : catalog) {
        if (s.generation == 1)
            test::addCatches(p, {s.id, false}, 1);
    }
    test::ScriptedRandom random;
    // Generation 2 adds 6 candidates after the first 19, so index 19 of 25 is the first newcomer,
    // 152. The 5 out of 128 leaves it ordinary.
    random.pushDraw(kCandidateCount, kCandidateCount + 6).pushDraw(5, 128);
    EXPECT_EQ(p.makeEgg(catalog, random, uuids)->pokemon, (PokemonIdentity{152, false}));
}

TEST_F(AdventureRules, BiomeRotatesFromItsChangeTimeToOneOfTheOtherThree) {
    // The draw indexes the biomes in the order forest, coast, mountain, cave with the current one
    // taken out. From coast, draw 1 picks from forest, mountain and cave, which gives mountain;
    // from cave, draw 2 gives mountain too.
    const struct {
        PokemonBiome current;
        std::uint64_t draw;
        PokemonBiome next;
    } cases[] = {
        {PokemonBiome::forest, 0, PokemonBiome::coast},
        {PokemonBiome::coast, 0, PokemonBiome::forest},
        {PokemonBiome::coast, 1, PokemonBiome::mountain},
        {PokemonBiome::mountain, 2, PokemonBiome::cave},
        {PokemonBiome::cave, 2, PokemonBiome::mountain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << rawValue(c.current).toStdString() << " " << c.draw);
        p.adventure.biome = c.current;
        p.adventure.biomeChangesAt = now;
        p.adventure.visited = {PokemonBiome::forest};

        // An empty script: one second early, the refresh must not even draw.
        test::ScriptedRandom none;
        test::expectRefused(p, [&](PokemonProgress& q) {
            q.refreshBiome(now.addingSeconds(-1), none);
            return false;
        });

        test::ScriptedRandom random;
        random.pushDraw(c.draw, 3);
        // Counted from the refresh, not from the change time it passed.
        const PokemonDate late = now.addingSeconds(5000);
        p.refreshBiome(late, random);
        EXPECT_EQ(p.adventure.biome, c.next);
        // The refresh comes 5000 seconds late, so the next change is at now + 48,200 and not at
        // now + 43,200.
        EXPECT_EQ(p.adventure.biomeChangesAt, late.addingSeconds(43'200));
        // A rotation alone does not mark the new biome as visited.
        EXPECT_EQ(p.adventure.visited, std::set<PokemonBiome>{PokemonBiome::forest});
        EXPECT_TRUE(test::passesValidation(p));
    }
}

TEST_F(AdventureRules, GrantedBallsCountAsRewardsSoTheBallLedgerBalances) {
    const struct {
        PokemonBall ball;
        qint64 count;
        qint64 held, granted;
    } cases[] = {
        {PokemonBall::poke, 5, 0, 0},   {PokemonBall::great, 0, 0, 0},
        {PokemonBall::great, -2, 0, 0}, {PokemonBall::master, 1, 1, 1},
        {PokemonBall::great, 3, 3, 3}, // an odd number of great balls is fine when granted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << rawValue(c.ball).toStdString() << " " << c.count);
        // Each row needs a new record, or the grants of earlier rows would add up.
        p = PokemonProgress(uuids);
        p.grantBalls(c.ball, c.count);
        EXPECT_EQ(p.quantity(c.ball), c.held);
        EXPECT_EQ(p.adventure.rewardBalls.value(rawValue(c.ball), 0), c.granted);
        EXPECT_FALSE(p.ballInventory.contains(QStringLiteral("poke")));
        EXPECT_TRUE(test::passesValidation(p));
    }
    // Continues with the record of the last row, which holds 3 great balls, so stock and rewards
    // both come to 5.
    p.grantBalls(PokemonBall::great, 2);
    EXPECT_EQ(p.quantity(PokemonBall::great), 5);
    EXPECT_EQ(p.adventure.rewardBalls.value(QStringLiteral("great")), 5);
}

TEST_F(AdventureRules, CandyFamilyUsesOnlyIdsTheCatalogueHolds) {
    PokemonSpecies lead = test::makeSpecies(20, {}, 100);
    // The catalogue holds its own copy of lead, so the evolution lines set in the loop change the
    // argument and not the catalogue entry.
    const PokemonCatalog partial{test::makeSpecies(12, {}, 100), lead};
    const struct {
        QList<qint64> line;
        qint64 family;
    } cases[] = {
        {{}, 20},           // no line: its own family
        {{20, 12, 30}, 12}, // the smallest present member
        {{5, 20, 12}, 12},  // 5 is not in the catalogue
        {{5, 7}, 20},       // nobody of the line is in it: its own id
    };
    for (const auto& c : cases) {
        lead.evolutionIDs = c.line;
        EXPECT_EQ(candyFamily(lead, partial), c.family);
    }

    // The same key is where the family's candy is granted and read.
    lead.evolutionIDs = {5, 20, 12};
    p.grantCandy(candyFamily(lead, partial), 4);
    // Granting nothing leaves the amount at 4. A family that has no entry reads as 0.
    p.grantCandy(12, 0);
    EXPECT_EQ(p.adventure.candy, (QMap<QString, qint64>{{QStringLiteral("12"), 4}}));
    EXPECT_EQ(p.familyCandy(lead, partial), 4);
    EXPECT_EQ(p.familyCandy(test::speciesById(37), catalog), 0);
}

TEST_F(AdventureRules, ResearchAdvancesTheFirstCardOfItsKindUpToItsTarget) {
    // One step reaches the target of 5 and the second is dropped, so the progress cannot go past
    // it.
    p.adventure.research[0].progress = 4; // catches, target 5
    p.advanceResearch(PokemonResearch::catches);
    p.advanceResearch(PokemonResearch::catches);
    EXPECT_EQ(p.adventure.research[0].progress, 5);

    p.adventure.research[0].claimed = true; // claimed cards advance the same way
    p.advanceResearch(PokemonResearch::catches);
    EXPECT_EQ(p.adventure.research[0].progress, 5);

    p.advanceResearch(PokemonResearch::expedition);
    // Cards are found by kind; in a new adventure the expedition card is the third.
    EXPECT_EQ(p.adventure.research[2].progress, 1);

    // A kind without a card changes nothing.
    p.adventure.research.removeAt(3); // friendship
    test::expectRefused(p, [](PokemonProgress& q) {
        q.advanceResearch(PokemonResearch::friendship);
        // Focus has no card in a new adventure, so it is ignored just like the friendship card
        // removed above.
        q.advanceResearch(PokemonResearch::focus);
        return false;
    });
}

TEST_F(AdventureRules, ObtainAddsACountedBonusCopyOutsideTheJournal) {
    const PokemonDate first = now;
    test::addCatches(p, {7, false}, 2, first);
    p.obtain({7, false}, first.addingSeconds(60));
    // Dated a minute before the first catch, this copy raises the count but changes neither the
    // first nor the latest date.
    p.obtain({7, false}, first.addingSeconds(-60)); // never moves the latest catch back
    p.obtain({7, true}, first.addingSeconds(120));

    ASSERT_EQ(p.caught.size(), 2);
    // Two catches and two bonus copies make 4. The shiny form gets an entry of its own whose two
    // dates are the same.
    EXPECT_EQ(p.caught[0], (PokemonCatch{{7, false}, 4, first, first.addingSeconds(60)}));
    EXPECT_EQ(p.caught[1],
              (PokemonCatch{{7, true}, 1, first.addingSeconds(120), first.addingSeconds(120)}));
    // The 5 copies held are 2 attempts plus 3 bonus copies. Counting the bonus separately lets the
    // record validate without attempts that never took place.
    EXPECT_EQ(p.adventure.bonusObtained, 3);
    EXPECT_EQ(p.attempts, 2);
    EXPECT_EQ(p.escaped, 0);
    EXPECT_TRUE(p.goals.summaries.isEmpty());
    EXPECT_TRUE(test::passesValidation(p));
}

} // namespace
