/*
 * Follows eggs from incubation to hatching, and the rewards that a wild catch brings along the
 * way. A wild catch is recorded first and then rewarded, and together these steps advance the
 * incubated egg, candy, research cards, goal tasks, legend trails and the album lure. Hatching
 * adds to the same catch list and hands the incubator to a remaining egg. The tests set up eggs
 * and cards directly in the record, then use the save check to confirm that the rules leave a
 * state that can be stored.
 */
#include "PokemonKit/PokemonEggRules.h"
#include "PokemonKit/PokemonProgress.h"
#include "PokemonKit/PokemonValidation.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nimbrel;

namespace {

const PokemonDate T(800'000'000.0);

struct Eggs : testing::Test {
    test::SequentialUuidSource uuids;
    const PokemonCatalog& catalog = test::speciesFixture();
    const PokemonCalendar utc = test::utcCalendar();
    PokemonProgress p{uuids};

    void SetUp() override { p.adventure.initialized = true; }

    // Returns a reference into the egg list, which a later append may invalidate. Callers that
    // need the egg afterwards copy its id straight away.
    PokemonEgg& addEgg(qint64 speciesID, qint64 required, qint64 counted = 0) {
        PokemonEgg egg({speciesID, false}, required, uuids);
        egg.caughtCount = counted;
        p.adventure.eggs.append(egg);
        return p.adventure.eggs.back();
    }

    // A successful wild catch as the store makes it: recorded, then rewarded.
    void wildCatch(const PokemonIdentity& pokemon, std::optional<PokemonBerry> berry = {},
                   PokemonDate when = T, const PokemonCatalog* in = nullptr) {
        p.record(pokemon, true, when, utc);
        // Uses the shared fixture catalogue unless the test passes its own.
        p.rewardWildCatch(pokemon, in ? *in : catalog, berry);
    }

    const PokemonResearchCard& card(PokemonResearch kind) const {
        for (const PokemonResearchCard& c : p.adventure.research) {
            if (c.kind == kind)
                return c;
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so a card still
        // has to be returned.
        ADD_FAILURE() << "no card";
        return p.adventure.research.front();
    }
};

TEST_F(Eggs, OnlyTheIncubatedEggCountsCatchesUpToItsNeed) {
    const QUuid first = addEgg(10, 5).id;
    const QUuid second = addEgg(16, 10).id;
    const PokemonProgress before = p;
    // A fresh UUID matches no held egg, so the call is refused and the incubator stays as it was.
    EXPECT_FALSE(p.incubate(uuids.next()));
    EXPECT_EQ(p, before);
    ASSERT_TRUE(p.incubate(first));
    ASSERT_TRUE(p.incubate(first)); // again is fine

    // Six catches against a need of five: the sixth must leave the count at 5. The second egg
    // stays at 0 throughout, as it is not in the incubator.
    for (int i = 1; i <= 6; ++i) {
        wildCatch({25, false});
        EXPECT_EQ(p.adventure.eggs[0].caughtCount, std::min(i, 5));
        EXPECT_EQ(p.adventure.eggs[1].caughtCount, 0);
    }
    EXPECT_TRUE(p.adventure.eggs[0].ready());
    // Switching eggs keeps what the first one has counted; only the second one moves from here on.
    ASSERT_TRUE(p.incubate(second));
    wildCatch({25, false});
    EXPECT_EQ(p.adventure.eggs[1].caughtCount, 1);
    EXPECT_EQ(p.adventure.eggs[0].caughtCount, 5);
    EXPECT_TRUE(test::passesValidation(p));

    // An incubator that names no held egg counts nothing.
    p.adventure.incubating = uuids.next();
    wildCatch({25, false});
    EXPECT_EQ(p.adventure.eggs[1].caughtCount, 1);
}

TEST_F(Eggs, HatchingHandsTheIncubatorOn) {
    // Two eggs are ready, at 5 of 5 and 10 of 10, and the third is not, at 2 of 5. The order
    // matters, because the first remaining egg inherits the incubator.
    const QUuid a = addEgg(10, 5, 5).id;
    const QUuid b = addEgg(16, 10, 10).id;
    const QUuid c = addEgg(25, 5, 2).id;
    p.adventure.incubating = a;
    p.goals.tasks = {PokemonGoalTask{PokemonGoalKind::hatch, PokemonTerrain::all, 1, 0, false}};

    const PokemonProgress before = p;
    EXPECT_EQ(p.hatch(uuids.next(), T), std::nullopt);
    EXPECT_EQ(p.hatch(c, T), std::nullopt); // not ready
    // This egg is ready, so the time that is not finite is the cause of the refusal. One snapshot
    // covers all three refused calls.
    EXPECT_EQ(p.hatch(a, PokemonDate(std::numeric_limits<double>::infinity())), std::nullopt);
    EXPECT_EQ(p, before);

    // The incubated egg hatches; the first remaining egg takes its place.
    EXPECT_EQ(p.hatch(a, T), (PokemonIdentity{10, false}));
    EXPECT_EQ(p.adventure.incubating, b);
    EXPECT_EQ(p.adventure.hatched, 1);
    // A hatch raises the bonus count as well as the hatched count.
    EXPECT_EQ(p.adventure.bonusObtained, 1);
    EXPECT_EQ(p.caught.back(), (PokemonCatch{{10, false}, 1, T, T}));
    EXPECT_EQ(p.goals.tasks[0].progress, 1);
    EXPECT_TRUE(test::passesValidation(p));

    // An egg outside the incubator hatches too, and the incubator keeps its egg.
    p.adventure.incubating = c;
    EXPECT_EQ(p.hatch(b, T), (PokemonIdentity{16, false}));
    EXPECT_EQ(p.adventure.incubating, c);

    // Hatching the last egg empties the incubator.
    p.adventure.eggs[0].caughtCount = 5;
    EXPECT_EQ(p.hatch(c, T), (PokemonIdentity{25, false}));
    EXPECT_TRUE(p.adventure.eggs.isEmpty());
    EXPECT_FALSE(p.adventure.incubating);
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(Eggs, HatchingAnOwnedVariantAddsACopy) {
    test::addCatches(p, {10, false}, 2, T);
    const QUuid id = addEgg(10, 5, 5).id;
    // Hatched 50 seconds before the first catch, the copy is added but neither date moves. The
    // later hatch at T + 50 moves only the latest date.
    EXPECT_TRUE(p.hatch(id, T.addingSeconds(-50)));
    EXPECT_EQ(p.caught[0], (PokemonCatch{{10, false}, 3, T, T}));
    const QUuid later = addEgg(10, 5, 5).id;
    EXPECT_TRUE(p.hatch(later, T.addingSeconds(50)));
    EXPECT_EQ(p.caught[0], (PokemonCatch{{10, false}, 4, T, T.addingSeconds(50)}));
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(Eggs, CatchCandyGoesToTheFamilyDoubledByPinap) {
    // A catch earns three candies. Pinap doubles that to six, and razz leaves it alone.
    const std::pair<std::optional<PokemonBerry>, qint64> cases[] = {
        {std::nullopt, 3}, {PokemonBerry::razz, 3}, {PokemonBerry::pinap, 6}};
    for (const auto& [berry, candy] : cases) {
        SCOPED_TRACE(candy);
        p = PokemonProgress(uuids);
        // Species 2 belongs to the line that starts at 1, so the candy is stored under "1" and not
        // under "2".
        wildCatch({2, false}, berry); // family 1
        EXPECT_EQ(p.adventure.candy, (QMap<QString, qint64>{{QStringLiteral("1"), candy}}));
        EXPECT_TRUE(test::passesValidation(p));
    }
}

TEST_F(Eggs, TypesOfTheRoundFillTheTypesCard) {
    p.goals.tasks = {
        PokemonGoalTask{PokemonGoalKind::terrain, PokemonTerrain::volcano, 3, 0, false},
        PokemonGoalTask{PokemonGoalKind::catches, PokemonTerrain::all, 3, 0, false},
    };
    // One catch with two types moves the types card by two, but neither type fits the volcano
    // task, which waits for the fire catch.
    wildCatch({1, false}); // grass, poison
    EXPECT_EQ(card(PokemonResearch::types).progress, 2);
    EXPECT_EQ(p.goals.tasks[0].progress, 0);
    wildCatch({4, false}); // fire
    EXPECT_EQ(p.adventure.researchTypes,
              (std::set<QString>{QStringLiteral("fire"), QStringLiteral("grass"),
                                 QStringLiteral("poison")}));
    EXPECT_EQ(card(PokemonResearch::types).progress, 3);
    EXPECT_EQ(p.goals.tasks[0].progress, 1);
    // Water is a fourth type, yet the card stays at 3, while the catches card and the catches task
    // reach 3 with this third catch.
    wildCatch({7, false}); // water
    EXPECT_EQ(card(PokemonResearch::types).progress, 3);
    EXPECT_EQ(card(PokemonResearch::catches).progress, 3);
    EXPECT_EQ(p.goals.tasks[1].progress, 3);
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(Eggs, OnlyTheEighteenTypeNamesCount) {
    // One odd type in the catalogue must not reach the research types, which the save check
    // limits to the eighteen names.
    PokemonCatalog odd = catalog;
    // The unknown type is dropped on its own: the fire type of the same species still counts.
    odd.append(test::makeSpecies(500, {QStringLiteral("Sound"), QStringLiteral("fire")}, 200));
    wildCatch({500, false}, {}, T, &odd);
    EXPECT_EQ(p.adventure.researchTypes, (std::set<QString>{QStringLiteral("fire")}));
    EXPECT_EQ(card(PokemonResearch::types).progress, 1);
    // Species 500 exists only in the changed catalogue, so the accepted ids must come from that
    // one.
    EXPECT_NO_THROW(p.validated(validSpeciesIDs(odd), {}));
}

TEST_F(Eggs, AClaimedTypesCardStaysComplete) {
    // A save can hold a claimed card with fewer types than it shows; the card must not fall
    // back below its target, or the save check would refuse the record from then on.
    p.adventure.research[1] = PokemonResearchCard{PokemonResearch::types, 3, true};
    p.adventure.researchTypes = {QStringLiteral("fire")};
    // Fire and water make two types. Setting the card from the size of the set would lower it from
    // 3 to 2 although it is already claimed.
    wildCatch({7, false});
    EXPECT_EQ(card(PokemonResearch::types).progress, 3);
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(Eggs, ACatchOfASpeciesTheCatalogueLacksEarnsNothing) {
    p.record({999, false}, true, T, utc);
    // Taken after the catch is recorded, so the comparison covers the reward step alone.
    const PokemonProgress before = p;
    p.rewardWildCatch({999, false}, catalog, PokemonBerry::pinap);
    EXPECT_EQ(p, before);
}

TEST_F(Eggs, ACatchCompletesAnOpenLegendTrail) {
    p.expansion.trails.insert(QStringLiteral("145"), PokemonLegendTrail{3, 1, false});
    p.expansion.trails.insert(QStringLiteral("146"), PokemonLegendTrail{2, 0, false});
    // A shiny catch completes the 145 trail just as a normal one would. The 146 trail, which
    // starts with 2 and 0 where the other has 3 and 1, stays open even though its species is
    // caught.
    wildCatch({145, true});
    wildCatch({146, false});
    EXPECT_TRUE(p.expansion.trails.value(QStringLiteral("145")).completed);
    EXPECT_FALSE(p.expansion.trails.value(QStringLiteral("146")).completed);
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(Eggs, CatchingTheLuredAlbumsLastSpeciesEndsTheLure) {
    p.goals.trackedAlbum = PokemonAlbum::starters;
    p.goals.lureAlbum = PokemonAlbum::starters;
    // The first two catches leave this at 4, so wild catches do not use up the lure by themselves.
    p.goals.lureRemaining = 4;
    wildCatch({1, false});
    wildCatch({4, false});
    EXPECT_EQ(p.goals.lureRemaining, 4);
    EXPECT_EQ(p.goals.lureAlbum, PokemonAlbum::starters);
    // The third starter completes the album, and its shiny form is enough. The remaining count and
    // the lured album are cleared together.
    wildCatch({7, true});
    EXPECT_EQ(p.goals.lureRemaining, 0);
    EXPECT_FALSE(p.goals.lureAlbum);
    EXPECT_TRUE(test::passesValidation(p));
}

} // namespace
