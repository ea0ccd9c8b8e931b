/*
 * Pins down how a wild encounter is drawn and how it then plays out. A raw 64-bit output goes
 * through boundedDraw, and PokemonRules::choose uses three such draws in a fixed order: the rarity
 * tier, the species by weight inside that tier, then shininess. Scripted outputs make each step
 * exact, and a seeded replay guards the whole chain. The rest checks which species and terrains a
 * progress record offers, and the life of a PokemonEncounter, which waits, takes one throw before
 * it expires, and resolves once.
 */
#include "PokemonKit/PokemonEncounter.h"
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/PokemonKit/support/PokemonTestRandom.h"

#include <gtest/gtest.h>

using namespace nimbrel;

namespace {

TEST(PokemonDraw, SplitMix64MatchesItsReferenceOutputs) {
    // The seeded replay further down depends on this generator, so a changed output stream shows
    // up here by itself and is not mistaken for a change in the encounter rules.
    test::SplitMix64Random random(1234567);
    const std::uint64_t expected[] = {6457827717110365317ULL, 3203168211198807973ULL,
                                      9817491932198370423ULL, 4593380528125082431ULL,
                                      16408922859458223821ULL};
    for (std::uint64_t e : expected)
        EXPECT_EQ(random.next(), e);
}

TEST(PokemonDraw, BoundedDrawIsLemiresMethod) {
    // Without rejection the answer is the high half of x * n.
    test::ScriptedRandom random;
    // Worked with n = 60: x = 1 gives a product of 60, whose high half is 0. x = 2^64 - 1 gives 60
    // * 2^64 - 60, so the high half is 59. x = 2^63 + 1 gives 30 * 2^64 + 60, so it is 30. The low
    // halves all reach 2^64 mod 60 = 16, so none is rejected and three answers cost three reads.
    random.push(1).push(~0ULL).push((1ULL << 63) + 1);
    EXPECT_EQ(boundedDraw(random, 60), 0u);
    EXPECT_EQ(boundedDraw(random, 60), 59u);
    EXPECT_EQ(boundedDraw(random, 60), 30u);
    EXPECT_EQ(random.reads(), 3u);

    // With n = 3, t = 2^64 mod 3 = 1: x = 0 gives a low half of 0 < t and is rejected.
    random.push(0).push(~0ULL);
    // The rejected 0 costs one read. The next output gives 3 * 2^64 - 3, whose high half is 2 and
    // whose low half is far above t, so this one answer takes two reads and the total goes from 3
    // to 5.
    EXPECT_EQ(boundedDraw(random, 3), 2u);
    EXPECT_EQ(random.reads(), 5u);

    // n = 1 always answers 0 but still reads one output.
    random.push(12345);
    // Skipping the read for n = 1 would shift each later draw of a seeded sequence by one output.
    EXPECT_EQ(boundedDraw(random, 1), 0u);
    EXPECT_EQ(random.reads(), 6u);
}

TEST(PokemonDraw, ScriptedDrawsLandExactlyWhereAsked) {
    // The bounds near 2^63 and 2^64 are the hard ones. For n = 2^63 + 1 the threshold is 2^63 - 1,
    // so almost half of the raw outputs are rejected and pushDraw has to pick one that is not.
    const std::uint64_t ns[] = {
        1, 2, 3, 7, 33, 60, 100, 128, 1000003, 1ULL << 63, (1ULL << 63) + 1, ~0ULL};
    for (std::uint64_t n : ns) {
        for (std::uint64_t k : {std::uint64_t(0), n / 2, n - 1}) {
            SCOPED_TRACE(testing::Message() << k << " of " << n);
            test::ScriptedRandom random;
            random.pushDraw(k, n);
            EXPECT_EQ(boundedDraw(random, n), k);
            // One read shows that the scripted output was accepted at once. The other tests count
            // on this when they line up one pushDraw per expected draw.
            EXPECT_EQ(random.reads(), 1u);
        }
    }
}

TEST(PokemonDraw, WithinTierWeightMultipliesItsFactors) {
    const PokemonSpecies& flyingNormal = test::speciesById(16); // coast types: flying
    const PokemonSpecies& bug = test::speciesById(10);          // forest
    using B = PokemonBiome;
    struct Case {
        const PokemonSpecies* species;
        std::optional<B> biome;
        bool owned;
        std::optional<B> lure, outbreak;
        qint64 weight;
    };
    // The base weight is 1. Not being owned doubles it, a matching biome triples it, and a
    // matching lure or outbreak doubles it. For the unowned flying species on the coast with both,
    // that is 2 * 3 * 2 * 2 = 24. The owned bug gains nothing from three coast settings and stays
    // at 1, because a factor counts only when the species suits that biome.
    const Case cases[] = {
        {&bug, std::nullopt, true, std::nullopt, std::nullopt, 1},
        {&bug, std::nullopt, false, std::nullopt, std::nullopt, 2},
        {&bug, B::forest, true, std::nullopt, std::nullopt, 3},
        {&bug, B::coast, true, B::coast, B::coast, 1},
        {&flyingNormal, B::coast, false, B::coast, B::coast, 24},
        {&flyingNormal, B::coast, true, std::nullopt, B::coast, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        EXPECT_EQ(PokemonRules::withinTierWeight(*c.species, c.biome, c.owned, c.lure, c.outbreak),
                  c.weight);
    }
}

// Wraps PokemonRules::choose so that a test names only the inputs it cares about, and shares one
// scripted source whose reads can be counted.
struct Choose : testing::Test {
    test::ScriptedRandom random;

    std::optional<PokemonIdentity>
    choose(const QList<PokemonSpecies>& pool, const std::set<qint64>& owned = {},
           std::optional<PokemonBiome> biome = {}, std::optional<PokemonBiome> lure = {},
           std::optional<PokemonBiome> outbreak = {}, const std::set<qint64>& preferred = {}) {
        // The wrapper takes owned before biome, while the rule takes biome before owned. The order
        // is swapped here so that tests can leave out the biome.
        return PokemonRules::choose(pool, biome, owned, lure, outbreak, preferred, random);
    }
};

TEST_F(Choose, EmptyPoolDrawsNothing) {
    EXPECT_FALSE(choose({}).has_value());
    // An empty pool must leave the random stream where it was, or later encounters of a seeded run
    // would change.
    EXPECT_EQ(random.reads(), 0u);
}

TEST_F(Choose, OnlyCommonSpeciesStillDrawsTheTier) {
    const QList<PokemonSpecies> pool{test::speciesById(10), test::speciesById(16)};
    // Neither is owned: weights 2 and 2.
    random.pushDraw(59, 60).pushDraw(2, 4).pushDraw(5, 128);
    EXPECT_EQ(choose(pool), (PokemonIdentity{16, false}));
    EXPECT_EQ(random.reads(), 3u);
}

TEST_F(Choose, EmptyTiersDropOutOfTheTierDraw) {
    // One rare (Puddlet, 45) and one legendary: W = 32 + 1.
    const QList<PokemonSpecies> pool{test::speciesById(144), test::speciesById(7)};
    struct Case {
        std::uint64_t r;
        qint64 species;
    };
    for (const Case c : {Case{0, 7}, Case{31, 7}, Case{32, 144}}) {
        SCOPED_TRACE(c.r);
        // The chosen tier holds a single unowned species of weight 2, so the second draw has bound
        // 2 and cannot change the answer.
        random.pushDraw(c.r, 33).pushDraw(0, 2).pushDraw(1, 128);
        EXPECT_EQ(choose(pool), (PokemonIdentity{c.species, false}));
    }
}

TEST_F(Choose, SpeciesDrawWalksTheGroupByWeight) {
    // Two commons, the first owned: weights 1 and 2.
    const QList<PokemonSpecies> pool{test::speciesById(10), test::speciesById(16)};
    struct Case {
        std::uint64_t s;
        qint64 species;
    };
    for (const Case c : {Case{0, 10}, Case{1, 16}, Case{2, 16}}) {
        SCOPED_TRACE(c.s);
        // The owned species 10 holds value 0 and the unowned 16 holds 1 and 2. The walk keeps pool
        // order, so reordering the pool would change which species a given draw picks.
        random.pushDraw(0, 60).pushDraw(c.s, 3).pushDraw(1, 128);
        EXPECT_EQ(choose(pool, {10}), (PokemonIdentity{c.species, false}));
    }
}

TEST_F(Choose, PreferredSpeciesTripleTheirWeight) {
    // Skylark (normal, flying) unowned, on the coast biome, lure and outbreak, and preferred:
    // 2 × 3 × 2 × 2 × 3 = 72; beside it an owned bug of weight 1, so S = 73.
    const QList<PokemonSpecies> pool{test::speciesById(16), test::speciesById(10)};
    const auto coast = PokemonBiome::coast;
    // 71 is the last value inside the first species' share of 72, and 72 is the only value left
    // for the second. A missing factor would change the sum and move this border.
    for (const auto& [s, species] : {std::pair{71ULL, 16LL}, std::pair{72ULL, 10LL}}) {
        SCOPED_TRACE(s);
        random.pushDraw(0, 60).pushDraw(s, 73).pushDraw(1, 128);
        EXPECT_EQ(choose(pool, {10}, coast, coast, coast, {16}), (PokemonIdentity{species, false}));
    }
}

TEST_F(Choose, ShinyExactlyWhenTheThirdDrawIsZero) {
    const QList<PokemonSpecies> pool{test::speciesById(10)};
    // 0 is the only winning value out of 128. 1 and 127 are its neighbour and the top of the
    // range.
    for (std::uint64_t third : {0ULL, 1ULL, 127ULL}) {
        SCOPED_TRACE(third);
        random.pushDraw(0, 60).pushDraw(0, 2).pushDraw(third, 128);
        EXPECT_EQ(choose(pool)->shiny, third == 0);
    }
}

TEST(PokemonDraw, SeededReplayOfTheFirstTwentyEncounters) {
    test::SequentialUuidSource uuids;
    PokemonProgress progress(uuids);
    const QList<PokemonSpecies> pool = progress.encounterPool(test::speciesFixture());
    // One generator runs through all twenty encounters, so an extra, missing or reordered read
    // shows in the ids that follow it. The inputs mix owned species, a biome, a lure for another
    // biome and a preferred species, so that several weight factors take part.
    test::SplitMix64Random random(20250305);
    QStringList drawn;
    for (int i = 0; i < 20; ++i) {
        const auto pick = PokemonRules::choose(pool, PokemonBiome::forest, {7, 25},
                                               PokemonBiome::coast, std::nullopt, {4}, random);
        ASSERT_TRUE(pick.has_value());
        drawn << pick->id();
    }
    // Checked against an independent re-implementation of the draw.
    EXPECT_EQ(drawn.join(u' '),
              QStringLiteral("66 35 1 124 16 2 35 147 3 10 129 27 10 4 10 81 10 81 1 2"));
}

TEST(PokemonEncounterPool, FollowsTheTerrainAndTheOpenGenerations) {
    test::SequentialUuidSource uuids;
    PokemonProgress p(uuids);
    const PokemonCatalog& catalog = test::speciesFixture();
    auto ids = [](const QList<PokemonSpecies>& species) {
        QList<qint64> out;
        for (const PokemonSpecies& s : species)
            out << s.id;
        return out;
    };

    const QList<PokemonSpecies> all = p.encounterPool(catalog);
    EXPECT_EQ(all.size(), 25);
    EXPECT_EQ(all, catalog.mid(0, 25)); // generation 1, in catalogue order
    EXPECT_EQ(ids(p.encounterPool(catalog, PokemonTerrain::water)), (QList<qint64>{7, 129}));
    EXPECT_EQ(ids(p.encounterPool(catalog, PokemonTerrain::volcano)),
              (QList<qint64>{4, 37, 38, 146}));

    // Thirteen of the twenty-five open generation 2.
    for (qint64 i = 0; i < 13; ++i)
        test::addCatches(p, {catalog[i].id, false}, 1);
    // The six extra species are those of generation 2. The catches are spread over thirteen
    // different species, one copy each.
    EXPECT_EQ(p.encounterPool(catalog).size(), 31);
    EXPECT_EQ(ids(p.encounterPool(catalog, PokemonTerrain::water)), (QList<qint64>{7, 129, 158}));
    // The record's own terrain is the default filter.
    ASSERT_TRUE(p.selectTerrain(PokemonTerrain::cave, catalog));
    EXPECT_EQ(p.encounterPool(catalog), p.encounterPool(catalog, PokemonTerrain::cave));
}

TEST(PokemonEncounterPool, TerrainIsKeptOnlyWhenItsPoolIsNotEmpty) {
    test::SequentialUuidSource uuids;
    PokemonProgress p(uuids);
    // Fire only in generation 2, which is closed.
    const PokemonCatalog catalog{test::makeSpecies(1, {QStringLiteral("water")}, 45, 1),
                                 test::makeSpecies(2, {QStringLiteral("fire")}, 45, 2)};
    // Selecting a terrain tests the pool it would give and stores it only if that pool holds
    // something. The fire species belongs to a closed generation, so volcano is refused and water
    // stays. With an empty catalogue even the unfiltered terrain is refused.
    EXPECT_TRUE(p.selectTerrain(PokemonTerrain::water, catalog));
    EXPECT_FALSE(p.selectTerrain(PokemonTerrain::volcano, catalog));
    EXPECT_EQ(p.terrain, PokemonTerrain::water);
    EXPECT_TRUE(p.selectTerrain(PokemonTerrain::all, catalog));
    EXPECT_FALSE(p.selectTerrain(PokemonTerrain::all, {}));
    EXPECT_EQ(p.terrain, PokemonTerrain::all);
}

TEST(PokemonTerrains, ShareTheEighteenTypesOut) {
    QStringList seen;
    for (PokemonTerrain t : allCases<PokemonTerrain>())
        seen << types(t);
    // 18 entries before and after removing duplicates mean that no type is listed under two
    // terrains.
    EXPECT_EQ(seen.size(), 18);
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 18);
    // A species without types still matches the terrain that stands for everything, so that case
    // cannot rest on a shared type.
    EXPECT_TRUE(matches(PokemonTerrain::all, test::makeSpecies(1, {}, 1)));
    EXPECT_FALSE(matches(PokemonTerrain::water, test::makeSpecies(1, {}, 1)));
}

// An encounter that begins at 1000 and lives 45 seconds. The members are initialised in the order
// they are declared, so uuids and now must stay above wild, which uses both.
struct LiveEncounter : testing::Test {
    test::SequentialUuidSource uuids;
    const PokemonDate now{1000.0};
    PokemonEncounter wild{{25, false}, std::nullopt, now, 45, uuids};
};

TEST_F(LiveEncounter, StartsWaitingAndExpiresAfterItsLifetime) {
    EXPECT_EQ(wild.phase, PokemonEncounter::Phase::waiting);
    EXPECT_EQ(wild.expiresAt, PokemonDate(1045.0));
    EXPECT_EQ(wild.ball, PokemonBall::poke);
    EXPECT_FALSE(wild.berry.has_value());
    EXPECT_FALSE(wild.id.isNull());

    PokemonEncounter late = wild;
    // The end is exclusive: at exactly 1045 both actions are already refused, and neither changes
    // the encounter, not even its phase.
    EXPECT_FALSE(late.beginThrow(PokemonBall::great, wild.expiresAt));
    EXPECT_FALSE(late.selectBerry(PokemonBerry::razz, wild.expiresAt));
    EXPECT_EQ(late, wild);
}

TEST_F(LiveEncounter, ThrowThenResolveOnce) {
    // Resolving needs a throw under way, so it is refused while the encounter still waits.
    EXPECT_FALSE(wild.resolve(true, now));
    ASSERT_TRUE(wild.selectBerry(PokemonBerry::razz, now));
    // Passing no berry is an accepted choice that takes back the earlier one.
    ASSERT_TRUE(wild.selectBerry(std::nullopt, now));
    EXPECT_FALSE(wild.berry.has_value());
    ASSERT_TRUE(wild.beginThrow(PokemonBall::ultra, PokemonDate(1044.0)));
    EXPECT_EQ(wild.phase, PokemonEncounter::Phase::throwing);
    EXPECT_EQ(wild.throwStartedAt, PokemonDate(1044.0));
    // Once the ball is in the air, neither a second throw nor a change of berry is accepted.
    EXPECT_FALSE(wild.beginThrow(PokemonBall::great, PokemonDate(1044.0)));
    EXPECT_FALSE(wild.selectBerry(PokemonBerry::pinap, PokemonDate(1044.0)));
    // The lifetime limits when a throw may start, not when it ends. A throw begun at 1044 may
    // resolve at 1046, after the expiry at 1045.
    ASSERT_TRUE(wild.resolve(false, PokemonDate(1046.0)));
    EXPECT_EQ(wild.phase, PokemonEncounter::Phase::escaped);
    EXPECT_EQ(wild.resolvedAt, PokemonDate(1046.0));
    EXPECT_FALSE(wild.resolve(true, PokemonDate(1047.0)));
}

TEST_F(LiveEncounter, MegaStoneEncountersTakeNoBerry) {
    PokemonEncounter stone({3, false}, QStringLiteral("thornite"), now, 45, uuids);
    // Only the berry is refused. The throw that follows works as in a plain encounter.
    EXPECT_FALSE(stone.selectBerry(PokemonBerry::razz, now));
    EXPECT_TRUE(stone.beginThrow(PokemonBall::poke, now));
}

} // namespace
