/*
 * Checks what an evolution needs, what it spends, and how research rounds pay out. canEvolve and
 * evolve are run on the same cases and must agree, and a refused evolve must leave the whole
 * progress record as it was. Candy is kept per family under the id of a species in the line, while
 * copies are counted per variant. The later tests move from a single research card to a full
 * round, which leaves a special Pokémon that must be taken before another round can close.
 */
#include "PokemonKit/PokemonEvolutionRules.h"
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

// Returns the fixture catalogue with one species altered. It works on a copy, so the shared
// fixture stays intact for other tests. The change may even rewrite the id, which is how a case
// removes a species from the catalogue.
PokemonCatalog changedCatalog(qint64 id, const std::function<void(PokemonSpecies&)>& change) {
    PokemonCatalog catalog = test::speciesFixture();
    for (PokemonSpecies& s : catalog) {
        if (s.id == id)
            change(s);
    }
    return catalog;
}

TEST(PokemonEvolution, StoneIsReadFromTheFirstWayToEvolve) {
    // Only the text before the first " / " counts, and it must contain "Stone" with a capital S.
    // "Level 16 / Water Stone" is therefore a level evolution, while "Stonewall Badge" passes
    // because the match is a plain substring.
    const std::pair<const char*, bool> cases[] = {
        {"Fire Stone / trade", true},
        {"Thunder Stone", true},
        {"Level 16 / Water Stone", false},
        {"Level 16/ Moon Stone", true}, // no " / " separator: one segment
        {"use a fire stone", false},
        {"Stonewall Badge", true},
        {"", false},
    };
    for (const auto& [condition, stone] : cases) {
        PokemonSpecies s = test::makeSpecies(500, {QStringLiteral("rock")}, 100);
        s.evolutionCondition = QString::fromUtf8(condition);
        EXPECT_EQ(needsEvolutionStone(s), stone) << condition;
    }
}

TEST(PokemonEvolution, MiddleFormsCostLessThanFinalForms) {
    const PokemonCatalog& catalog = test::speciesFixture();
    // The price belongs to the target. Species 2 can evolve further and costs 25, while 3 and 38
    // end their lines and cost 50.
    EXPECT_EQ(evolutionCandyCost(test::speciesById(2), catalog), 25);
    EXPECT_EQ(evolutionCandyCost(test::speciesById(3), catalog), 50);
    EXPECT_EQ(evolutionCandyCost(test::speciesById(38), catalog), 50);
}

struct Evolution : testing::Test {
    test::SequentialUuidSource uuids;
    PokemonProgress p{uuids};
    const PokemonCatalog& catalog = test::speciesFixture();

    // The adventure part must be marked as set up before the rules are exercised, and the cases
    // below that rebuild p set the flag again.
    void SetUp() override { p.adventure.initialized = true; }

    qint64 card(PokemonResearch kind) const {
        for (const PokemonResearchCard& c : p.adventure.research) {
            if (c.kind == kind)
                return c.progress;
        }
        // -1 cannot be mistaken for a card that exists with no progress yet.
        return -1;
    }
};

TEST_F(Evolution, EvolvingNeedsEveryCondition) {
    struct Case {
        const char* what;
        std::function<void(PokemonProgress&)> setup; // on top of 2 copies of 1 and 25 candy
        PokemonIdentity from;
        qint64 into;
        PokemonCatalog catalog;
        bool allowed;
    };
    const auto none = [](PokemonProgress&) {
    };
    const PokemonCatalog& fixture = catalog;
    // Each case starts from the same allowed state and changes what its name says, so a refusal
    // can be pinned on one condition. In the exchange case, 2 caught minus 1 exchanged leaves 1
    // copy, and evolving needs one to spend and one to keep.
    const Case cases[] = {
        {"two copies and 25 candy", none, {1, false}, 2, fixture, true},
        {"24 candy",
         [](PokemonProgress& p) { p.adventure.candy[QStringLiteral("1")] = 24; },
         {1, false},
         2,
         fixture,
         false},
        {"one copy left after an exchange",
         [](PokemonProgress& p) { p.exchangedDuplicates.insert(QStringLiteral("1"), 1); },
         {1, false},
         2,
         fixture,
         false},
        {"a variant never caught", none, {1, true}, 2, fixture, false},
        {"not the target's pre-evolution", none, {1, false}, 3, fixture, false},
        {"a final form costs 50",
         [](PokemonProgress& p) {
             // There are enough copies of species 2 here, but the 25 candy from the common setup
             // is only half of what the final form costs.
             test::addCatches(p, {2, false}, 2);
         },
         {2, false},
         3,
         fixture,
         false},
        {"a final form with 50",
         [](PokemonProgress& p) {
             test::addCatches(p, {2, false}, 2);
             // The line's candy is stored under "1" even when species 2 is the one evolving.
             p.adventure.candy[QStringLiteral("1")] = 50;
         },
         {2, false},
         3,
         fixture,
         true},
        {"a legendary target",
         none,
         {1, false},
         2,
         changedCatalog(2, [](PokemonSpecies& s) { s.legendary = true; }),
         false},
        {"a target of a locked generation",
         none,
         {1, false},
         2,
         changedCatalog(2, [](PokemonSpecies& s) { s.generation = 2; }),
         false},
        {"a source the catalogue lacks",
         none,
         {1, false},
         2,
         changedCatalog(1, [](PokemonSpecies& s) { s.id = 600; }),
         false},
        {"the target's own family does not pay",
         [](PokemonProgress& p) {
             // The target is put in a family of its own that holds 25 candy, and the source's
             // family is emptied. The refusal shows that the source's family is the one that pays.
             p.adventure.candy.clear();
             p.adventure.candy.insert(QStringLiteral("2"), 25);
         },
         {1, false},
         2,
         changedCatalog(2, [](PokemonSpecies& s) { s.evolutionIDs = {2}; }),
         false},
        {"a family named after a species the catalogue lacks pays under its first present one",
         none,
         {1, false},
         2,
         changedCatalog(1,
                        [](PokemonSpecies& s) {
                            // Id 0 is listed first but is not in the catalogue, so the family key
                            // falls to 1, where the 25 candy lie.
                            s.evolutionIDs = {0, 1, 2, 3};
                        }),
         true},
        {"a stone form without a stone",
         [](PokemonProgress& p) {
             test::addCatches(p, {37, false}, 2);
             // 50 candy covers the final form, so the missing stone is the only thing that blocks
             // this case.
             p.adventure.candy.insert(QStringLiteral("37"), 50);
         },
         {37, false},
         38,
         fixture,
         false},
        {"a stone form with a stone",
         [](PokemonProgress& p) {
             test::addCatches(p, {37, false}, 2);
             p.adventure.candy.insert(QStringLiteral("37"), 50);
             p.adventure.evolutionStones = 1;
         },
         {37, false},
         38,
         fixture,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // p is rebuilt for each case so that nothing carries over. The case's setup must run after
        // the common copies and candy, because several setups overwrite them.
        p = PokemonProgress(uuids);
        p.adventure.initialized = true;
        test::addCatches(p, {1, false}, 2);
        p.adventure.candy.insert(QStringLiteral("1"), 25);
        c.setup(p);
        // The target comes from the case's own catalogue, so that changes to its generation,
        // family or legendary flag take effect. The pointer is used unchecked, so a new case must
        // name a target that its catalogue holds.
        const PokemonSpecies& target = *findSpecies(c.catalog, c.into);
        EXPECT_EQ(p.canEvolve(c.from, target, c.catalog), c.allowed);
        // Copied after the setup and just before evolve, so the comparison covers only what evolve
        // itself does.
        const PokemonProgress before = p;
        const auto evolved = p.evolve(c.from, target, c.catalog, T);
        EXPECT_EQ(evolved.has_value(), c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(p, before);
        }
    }
}

TEST_F(Evolution, EvolvingSpendsACopyAndTheFamilysCandy) {
    test::addCatches(p, {1, false}, 2, T);
    p.adventure.candy.insert(QStringLiteral("1"), 30);
    // Spends 25 of the 30 candy and one of the two copies. That leaves 5 and 1, which is why a
    // second evolution is refused at the end.
    const auto evolved = p.evolve({1, false}, test::speciesById(2), catalog, T.addingSeconds(5));
    ASSERT_EQ(evolved, (PokemonIdentity{2, false}));
    EXPECT_EQ(p.ownedCount({1, false}), 1);
    // The spent copy is recorded in a separate tally, from which ownedCount works out what is
    // left.
    EXPECT_EQ(p.adventure.evolvedCopies.value(QStringLiteral("1")), 1);
    EXPECT_EQ(p.adventure.candy.value(QStringLiteral("1")), 5);
    EXPECT_EQ(p.ownedCount({2, false}), 1);
    // The new form enters as an ordinary catch record with a count of 1, and both of its dates are
    // the time of the evolution.
    EXPECT_EQ(p.caught.back(),
              (PokemonCatch{{2, false}, 1, T.addingSeconds(5), T.addingSeconds(5)}));
    EXPECT_EQ(p.adventure.bonusObtained, 1);
    EXPECT_EQ(card(PokemonResearch::evolution), 1);
    EXPECT_FALSE(p.canEvolve({1, false}, test::speciesById(2), catalog));
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(Evolution, ShinyStaysShinyAndAStoneIsSpent) {
    test::addCatches(p, {37, true}, 2, T);
    // Candy is keyed by species id alone, so the shiny variant draws on the same "37" entry as the
    // normal one. The price of 50 brings it to 0.
    p.adventure.candy.insert(QStringLiteral("37"), 50);
    p.adventure.evolutionStones = 2;
    EXPECT_EQ(p.evolve({37, true}, test::speciesById(38), catalog, T), (PokemonIdentity{38, true}));
    EXPECT_EQ(p.adventure.evolutionStones, 1);
    EXPECT_EQ(p.adventure.candy.value(QStringLiteral("37")), 0);
    EXPECT_TRUE(p.owns({38, true}));
    // Variants are owned separately: the shiny form does not bring the normal one with it.
    EXPECT_FALSE(p.owns({38, false}));
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(Evolution, EvolvingAtATimeThatIsNotFiniteIsRefused) {
    test::addCatches(p, {1, false}, 2, T);
    // Two copies and 25 candy meet the other conditions, so the time is the only reason to refuse.
    p.adventure.candy.insert(QStringLiteral("1"), 25);
    const PokemonProgress before = p;
    EXPECT_FALSE(p.evolve({1, false}, test::speciesById(2), catalog,
                          PokemonDate(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(p, before);
}

TEST_F(Evolution, ResearchCardsAreClaimedOnceWhenComplete) {
    // One short of the target, so the claim must be refused and change nothing.
    p.adventure.research[0].progress = 4; // catches, target 5
    const PokemonProgress before = p;
    EXPECT_FALSE(p.claimResearch(PokemonResearch::catches));
    EXPECT_FALSE(p.claimResearch(PokemonResearch::focus)); // no such card in a round
    EXPECT_EQ(p, before);

    p.adventure.research[0].progress = 5;
    ASSERT_TRUE(p.claimResearch(PokemonResearch::catches));
    EXPECT_TRUE(p.adventure.research[0].claimed);
    EXPECT_EQ(p.adventure.stamps, 1);
    EXPECT_EQ(p.quantity(PokemonBall::great), 2);
    EXPECT_EQ(p.adventure.berries, 1);
    EXPECT_TRUE(test::passesValidation(p));
    const PokemonProgress once = p;
    // Progress still stands at the target, so it is the claimed flag that keeps the reward from
    // being paid twice.
    EXPECT_FALSE(p.claimResearch(PokemonResearch::catches));
    EXPECT_EQ(p, once);
}

TEST_F(Evolution, ClosingARoundLeavesASpecialPokemonAndFreshCards) {
    // Fills each card to its own target and marks it claimed, which is the state a round must be
    // in before it can close.
    const auto claimAll = [this] {
        for (PokemonResearchCard& c : p.adventure.research) {
            c.progress = target(c.kind);
            c.claimed = true;
        }
    };
    p.adventure.researchTypes = {QStringLiteral("fire")};
    claimAll();
    // One unclaimed card is enough to keep the round open, even though its progress is complete.
    p.adventure.research[4].claimed = false;
    test::ScriptedRandom random;
    const PokemonProgress unclaimed = p;
    EXPECT_FALSE(p.claimResearchRound(catalog, random));
    EXPECT_EQ(p, unclaimed);

    // Open and rare in the fixture: the legends 144-146 and species 147 (capture rate 44).
    claimAll();
    // The first draw picks among the four candidates in catalogue order, so index 3 is species
    // 147. The second has a bound of 64, and 0 makes the Pokémon shiny.
    random.pushDraw(3, 4).pushDraw(0, 64);
    ASSERT_TRUE(p.claimResearchRound(catalog, random));
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(p.adventure.specialEncounter, (PokemonIdentity{147, true}));
    EXPECT_EQ(p.quantity(PokemonBall::ultra), 2);
    EXPECT_EQ(p.adventure.evolutionStones, 1);
    EXPECT_EQ(p.adventure.researchRound, 2);
    // The types gathered during the round are cleared and the cards replaced, so nothing from the
    // old round counts towards the new one.
    EXPECT_TRUE(p.adventure.researchTypes.empty());
    EXPECT_EQ(p.adventure.research, PokemonResearchCard::freshSet());
    EXPECT_TRUE(test::passesValidation(p));

    // The next round waits for the special Pokémon to be met.
    claimAll();
    const PokemonProgress waiting = p;
    EXPECT_FALSE(p.claimResearchRound(catalog, random));
    EXPECT_EQ(p, waiting);
    // Taking the special Pokémon hands it over and clears it, so a second call finds nothing and
    // the next round may close.
    EXPECT_EQ(p.takeResearchEncounter(), (PokemonIdentity{147, true}));
    EXPECT_EQ(p.takeResearchEncounter(), std::nullopt);
    random.pushDraw(0, 4).pushDraw(1, 64);
    ASSERT_TRUE(p.claimResearchRound(catalog, random));
    EXPECT_EQ(p.adventure.specialEncounter, (PokemonIdentity{144, false}));
}

TEST_F(Evolution, RoundDrawsAmongAllOpenSpeciesWhenNoneIsRare) {
    for (PokemonResearchCard& c : p.adventure.research) {
        c.progress = target(c.kind);
        c.claimed = true;
    }
    // Neither open species is rare, so the draw falls back to all open ones. Species 152 is of
    // generation 2, which is still closed, so the bound is 2 and index 1 is species 16.
    const PokemonCatalog common{test::makeSpecies(10, {QStringLiteral("bug")}, 255),
                                test::makeSpecies(16, {QStringLiteral("normal")}, 200),
                                test::makeSpecies(152, {QStringLiteral("grass")}, 200, 2)};
    test::ScriptedRandom random;
    random.pushDraw(1, 2).pushDraw(5, 64);
    // The round is closed on a copy, so that p still has claimed cards for the empty catalogue
    // below.
    PokemonProgress q = p;
    ASSERT_TRUE(q.claimResearchRound(common, random));
    EXPECT_EQ(q.adventure.specialEncounter, (PokemonIdentity{16, false}));

    // Nothing open to draw from: refused without a draw.
    const PokemonProgress before = p;
    EXPECT_FALSE(p.claimResearchRound({}, random));
    // The count is still 2 from the draws above, so the refused call read nothing.
    EXPECT_EQ(random.reads(), 2u);
    EXPECT_EQ(p, before);
}

} // namespace
