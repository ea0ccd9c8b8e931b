/*
 * Fixes the JSON form of PokemonExpansion, so that stored records keep loading. Five keys are
 * required, while the optional ones are left out when empty and may be missing or null when read.
 * Reading checks the shape and the exact raw texts but not whether numbers are plausible, and
 * raises PokemonDecodingError on a mismatch. The last test covers the raw values and species lists
 * of the legends and albums.
 */
#include "PokemonKit/PokemonExpansion.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <gtest/gtest.h>

using namespace nimbrel;
using namespace nimbrel::pokemonjson;

namespace {

TEST(PokemonExpansionRecord, NewExpansionWritesOnlyItsFiveRequiredKeys) {
    const PokemonExpansion fresh;
    // Compared as bytes, so the order of the keys and the lack of spaces are part of what is
    // fixed. The unset target, lure and outbreak do not appear at all.
    EXPECT_EQ(serialize(fresh.toJson()),
              QByteArray(R"({"albums":[],"trails":{},"background":"forest",)"
                         R"("decoration":"leaves","badges":[]})"));
    EXPECT_EQ(PokemonExpansion::fromJson(fresh.toJson()), fresh);
}

TEST(PokemonExpansionRecord, PopulatedExpansionRoundTrips) {
    test::SequentialUuidSource uuids(500);
    const PokemonExpansion x = test::populatedExpansion(uuids);
    // Goes through real text, not just the value tree, so writing and parsing are covered as well.
    EXPECT_EQ(PokemonExpansion::fromJson(parse(serialize(x.toJson()))), x);
}

TEST(PokemonExpansionRecord, RequiredKeysMissingFailOptionalKeysMissingOrNullAreNone) {
    test::SequentialUuidSource uuids(500);
    const Value full = test::populatedExpansion(uuids).toJson();
    const char* const required[] = {"albums", "trails", "background", "decoration", "badges"};
    for (const char* key : required) {
        SCOPED_TRACE(key);
        // Rebuilds the object without one key, so each required key is shown to be needed on its
        // own.
        Members without;
        for (const Member& m : full.members()) {
            if (m.key != QLatin1String(key))
                without.push_back(m);
        }
        EXPECT_THROW(PokemonExpansion::fromJson(Value::object(without)), PokemonDecodingError);
    }
    Value partial = full;
    // Two ways to say none are tried together: lure is present but null, and target is left out
    // altogether. The outbreak stays untouched and must still be read.
    partial.insert(QStringLiteral("lure"), Value());
    Members noTarget;
    for (const Member& m : partial.members()) {
        if (m.key != QLatin1String("target"))
            noTarget.push_back(m);
    }
    const PokemonExpansion x = PokemonExpansion::fromJson(Value::object(noTarget));
    EXPECT_FALSE(x.target.has_value());
    EXPECT_FALSE(x.lure.has_value());
    EXPECT_TRUE(x.outbreak.has_value());
}

TEST(PokemonExpansionRecord, ReadsValuesAsTheyAreWithExactRawTexts) {
    // The object is left open on purpose. Each case adds the remaining required keys and the
    // closing brace.
    const char* base = R"({"trails": {}, "background": "forest", "decoration": "leaves",)";
    struct Case {
        const char* rest;
        bool decodes;
    };
    // "Forest" is refused because raw texts are case-sensitive, and a trail without "completed"
    // because its keys are required too. Stage 7 is accepted as it stands. Some cases repeat a key
    // that the opening part already holds, and the later value is the one that counts.
    const Case cases[] = {
        {R"("albums": ["Forest"], "badges": []})", false},
        {R"("albums": [], "badges": ["rock", "rock"]})", true},
        {R"("albums": [], "badges": [], "trails": {"144": {"stage": 7, "encounters": 0,
            "completed": false}}})",
         true},
        {R"("albums": [], "badges": [], "trails": {"144": {"stage": 1, "encounters": 0}}})", false},
        {R"("albums": [], "badges": [], "lure": {"biome": "coast", "remaining": 50}})", true},
        {R"("albums": [], "badges": [], "decoration": "clouds"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        const QByteArray json = QByteArray(base) + c.rest;
        if (c.decodes) {
            EXPECT_NO_THROW(PokemonExpansion::fromJson(parse(json)));
        } else {
            EXPECT_THROW(PokemonExpansion::fromJson(parse(json)), PokemonDecodingError);
        }
    }
    const PokemonExpansion x = PokemonExpansion::fromJson(
        parse(QByteArray(base) + R"("albums": [], "badges": ["rock", "rock"],
                                     "trails": {"144": {"stage": 7, "encounters": 0,
                                                        "completed": false}}})"));
    // The list names the badge twice, but badges are a set, so a single one remains.
    EXPECT_EQ(x.badges, std::set<PokemonGym>{PokemonGym::rock});
    EXPECT_EQ(x.trails.value(QStringLiteral("144")).stage, 7);
}

TEST(PokemonExpansionRecord, LegendsAndAlbums) {
    // The raw value of a legend is its species number, so 147, just past the last of the three,
    // gives none. The trail key is the same number as text.
    EXPECT_FALSE(fromRawValue<PokemonLegend>(147).has_value());
    EXPECT_EQ(fromRawValue<PokemonLegend>(145), PokemonLegend::zapdos);
    EXPECT_EQ(trailKey(PokemonLegend::zapdos), QStringLiteral("145"));
    EXPECT_EQ(allCases<PokemonLegend>().size(), 3);
    // The species standing in two albums.
    EXPECT_TRUE(species(PokemonAlbum::starters).contains(7));
    EXPECT_TRUE(species(PokemonAlbum::ocean).contains(7));
    EXPECT_TRUE(species(PokemonAlbum::volcano).contains(4));
    EXPECT_TRUE(species(PokemonAlbum::meadow).contains(133));
    for (PokemonAlbum album : allCases<PokemonAlbum>())
        EXPECT_FALSE(species(album).isEmpty());
}

} // namespace
