/*
 * Checks how species and mega stone catalogues are read from and written to JSON, and the values
 * derived from a decoded species. Decoding is all or nothing: optional species fields fall back to
 * defaults, but a missing required field or a wrong type throws PokemonDecodingError for the whole
 * array. The later tests build species directly and check tier, catch chance, rarity, candy family
 * and lookup, which the progress rules rely on.
 */
#include "PokemonKit/PokemonSpecies.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"

#include <gtest/gtest.h>

using namespace nimbrel;

namespace {

const QByteArray kMinimalSpecies =
    R"([{"id": 7, "name": "Puddlet", "types": ["water"], "captureRate": 45, "legendary": false}])";

TEST(PokemonCatalog, MinimalSpeciesTakesEveryDefault) {
    const PokemonCatalog catalog = decodeSpeciesCatalog(kMinimalSpecies);
    ASSERT_EQ(catalog.size(), 1);
    const PokemonSpecies& s = catalog.front();
    EXPECT_EQ(s.id, 7);
    EXPECT_EQ(s.generation, 1);
    // The sprite falls back to the species' own id, not to a fixed number.
    EXPECT_EQ(s.spriteID, 7);
    EXPECT_EQ(s.height, 0.0);
    EXPECT_EQ(s.weight, 0.0);
    EXPECT_EQ(s.habitat, QStringLiteral("grassland"));
    EXPECT_TRUE(s.genus.isEmpty());
    EXPECT_TRUE(s.stats.isEmpty());
    EXPECT_TRUE(s.abilities.isEmpty());
    // A species that names no evolution line is a line of one, holding just itself.
    EXPECT_EQ(s.evolutionIDs, QList<qint64>{7});
    EXPECT_FALSE(s.evolvesFrom.has_value());
    EXPECT_TRUE(s.evolutionCondition.isEmpty());
}

TEST(PokemonCatalog, NullOptionalTakesTheDefaultButAWrongTypeFails) {
    // An explicit null is treated like an absent key.
    const PokemonCatalog ok = decodeSpeciesCatalog(
        R"([{"id": 7, "name": "P", "types": [], "captureRate": 45, "legendary": false,
             "generation": null, "evolvesFrom": null, "habitat": null}])");
    EXPECT_EQ(ok.front().generation, 1);
    EXPECT_EQ(ok.front().habitat, QStringLiteral("grassland"));
    // Falling back to the default here would quietly put a species marked "2" into generation 1,
    // so a present value of the wrong type has to throw.
    EXPECT_THROW(decodeSpeciesCatalog(
                     R"([{"id": 7, "name": "P", "types": [], "captureRate": 45,
                          "legendary": false, "generation": "2"}])"),
                 PokemonDecodingError);
}

TEST(PokemonCatalog, OneBadRecordFailsTheWholeArray) {
    // Each text breaks one rule. In the first, a good record comes before the bad one, so a
    // decoder that returned what it had read so far would fail the test. The last is an object
    // where an array is expected.
    const char* const bad[] = {
        // no captureRate
        R"([{"id": 1, "name": "A", "types": [], "captureRate": 45, "legendary": false},
            {"id": 2, "name": "B", "types": [], "legendary": false}])",
        // an integer written as a real
        R"([{"id": 1, "name": "A", "types": [], "captureRate": 45.0, "legendary": false}])",
        R"([{"id": 1, "name": "A", "types": "grass", "captureRate": 45, "legendary": false}])",
        R"({"id": 1})",
    };
    for (const char* json : bad) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeSpeciesCatalog(json), PokemonDecodingError);
    }
}

TEST(PokemonCatalog, CataloguesRoundTripThroughTheirJson) {
    EXPECT_EQ(decodeSpeciesCatalog(encodeSpeciesCatalog(test::speciesFixture())),
              test::speciesFixture());
    EXPECT_EQ(decodeMegaCatalog(encodeMegaCatalog(test::megaFixture())), test::megaFixture());
    // evolvesFrom is written only when set.
    const QByteArray json = encodeSpeciesCatalog({test::speciesById(1), test::speciesById(2)});
    EXPECT_EQ(json.count("\"evolvesFrom\""), 1);
}

TEST(PokemonCatalog, MegaStoneHasNoDefaults) {
    QByteArray json = encodeMegaCatalog(test::megaFixture());
    // Relies on the encoder writing compact JSON with another key after formName. If the text no
    // longer matched, nothing would be removed, the decoder would not throw and the test would
    // fail, not pass by accident.
    json.replace("\"formName\":\"Mega Thornvine\",", "");
    EXPECT_THROW(decodeMegaCatalog(json), PokemonDecodingError);
}

TEST(PokemonCatalog, TierChanceAndRarityFollowCaptureRate) {
    struct Case {
        qint64 captureRate;
        bool legendary;
        PokemonEncounterTier tier;
        double chance;
        PokemonRarity rarity;
    };
    // Rows sit on both sides of the limits: below 45 is epic, 45 to 149 rare, 150 and up common.
    // The legendary flag wins over the rate, as 255 would otherwise be common and 3 epic.
    const Case cases[] = {
        {-1, false, PokemonEncounterTier::epic, 0.35, PokemonRarity::epic},
        {44, false, PokemonEncounterTier::epic, 0.35, PokemonRarity::epic},
        {45, false, PokemonEncounterTier::rare, 0.55, PokemonRarity::rare},
        {149, false, PokemonEncounterTier::rare, 0.55, PokemonRarity::rare},
        {150, false, PokemonEncounterTier::common, 0.80, PokemonRarity::common},
        {255, true, PokemonEncounterTier::legendary, 0.20, PokemonRarity::legendary},
        {3, true, PokemonEncounterTier::legendary, 0.20, PokemonRarity::legendary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captureRate);
        const PokemonSpecies s = test::makeSpecies(1, {}, c.captureRate, 1, c.legendary);
        EXPECT_EQ(s.encounterTier(), c.tier);
        EXPECT_EQ(s.catchProbability(), c.chance);
        EXPECT_EQ(s.rarity(false), c.rarity);
        // Shiny outranks every tier in the table, legendary included.
        EXPECT_EQ(s.rarity(true), PokemonRarity::shiny);
    }
    // The tier weights must add up to 100, so changing one means adjusting another.
    int total = 0;
    for (PokemonEncounterTier tier : allCases<PokemonEncounterTier>())
        total += weight(tier);
    EXPECT_EQ(total, 100);
    EXPECT_TRUE(sparkles(PokemonRarity::shiny));
    EXPECT_TRUE(sparkles(PokemonRarity::legendary));
    EXPECT_FALSE(sparkles(PokemonRarity::epic));
}

TEST(PokemonCatalog, IdentityTextsAndCatchDefaults) {
    // The extra parentheses are needed: the preprocessor would otherwise split the macro argument
    // at the comma inside the braces.
    EXPECT_EQ((PokemonIdentity{7, false}.id()), QStringLiteral("7"));
    EXPECT_EQ((PokemonIdentity{7, true}.id()), QStringLiteral("7-shiny"));

    // latestCaught is left out and takes the value of firstCaught, 12.5. The shiny flag has no
    // such default, so the second text throws.
    const auto c = PokemonCatch::fromJson(pokemonjson::parse(
        R"({"pokemon": {"speciesID": 7, "shiny": true}, "count": 2, "firstCaught": 12.5})"));
    EXPECT_EQ(c.latestCaught, PokemonDate(12.5));
    EXPECT_EQ(c.id(), QStringLiteral("7-shiny"));
    EXPECT_THROW(PokemonCatch::fromJson(pokemonjson::parse(
                     R"({"pokemon": {"speciesID": 7}, "count": 2, "firstCaught": 1})")),
                 PokemonDecodingError);
}

TEST(PokemonCatalog, CandyFamilyIsTheSmallestOfTheLine) {
    PokemonSpecies s = test::makeSpecies(2, {}, 45);
    // The ids are out of order on purpose: the family is the smallest id, 1, not the first in the
    // list. With an empty list the species' own id is used.
    s.evolutionIDs = {3, 1, 2};
    EXPECT_EQ(s.candyFamily(), 1);
    s.evolutionIDs.clear();
    EXPECT_EQ(s.candyFamily(), 2);
}

TEST(PokemonCatalog, LookupTakesTheFirstEntryWithTheId) {
    // Two entries share id 5 and differ in capture rate, which shows which one was found. An
    // unknown id gives a null pointer, so callers must check before using the result.
    PokemonCatalog catalog{test::makeSpecies(5, {}, 1), test::makeSpecies(5, {}, 2)};
    EXPECT_EQ(findSpecies(catalog, 5)->captureRate, 1);
    EXPECT_EQ(findSpecies(catalog, 6), nullptr);
}

} // namespace
