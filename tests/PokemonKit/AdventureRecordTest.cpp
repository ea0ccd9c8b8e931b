/*
 * Reads eggs and adventures from JSON and checks what comes out, what is written back and which
 * error a bad input raises. The two error types are kept apart: PokemonDecodingError is for
 * missing keys, wrong types and unknown texts, PokemonProgressError for a retired egg whose
 * numbers are well formed but not allowed. Tests of the whole adventure take one populated record
 * and change a single key at a time, so a failure points to that key.
 */
#include "PokemonKit/PokemonAdventure.h"
#include "PokemonKit/PokemonErrors.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <gtest/gtest.h>

using namespace nimbrel;
using namespace nimbrel::pokemonjson;

namespace {

QByteArray eggJson(const char* counters) {
    // The counters are spliced in as text, without braces. An empty string must add no comma, or
    // the result would not be JSON.
    return QByteArray(R"({"id": "00000000-0000-0000-0000-00000000000A",
                          "pokemon": {"speciesID": 4, "shiny": false})") +
           (counters[0] ? ", " : "") + counters + "}";
}

TEST(PokemonAdventureRecord, RetiredEggFormConvertsItsProgress) {
    struct Case {
        const char* counters;
        qint64 requiredCatches;
        qint64 caughtCount;
    };
    // One catch stands for 600 seconds: 3000 become 5 catches and 6000 become 10. Progress is
    // rounded up, so 601 seconds give 2 catches and 5999 give 10.
    const Case cases[] = {
        {R"("requiredSeconds": 3000, "focusSeconds": 0)", 5, 0},
        {R"("requiredSeconds": 3000, "focusSeconds": 1)", 5, 1}, // rounded up
        {R"("requiredSeconds": 3000, "focusSeconds": 600)", 5, 1},
        {R"("requiredSeconds": 3000, "focusSeconds": 601)", 5, 2},
        {R"("requiredSeconds": 3000, "focusSeconds": 3000)", 5, 5},
        {R"("requiredSeconds": 6000, "focusSeconds": 0)", 10, 0},
        {R"("requiredSeconds": 6000, "focusSeconds": 5999)", 10, 10},
        // The current form wins as soon as one of its keys is there.
        {R"("requiredCatches": 10, "caughtCount": 3, "requiredSeconds": 3000,
            "focusSeconds": 3000)",
         10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counters);
        const PokemonEgg egg = PokemonEgg::fromJson(parse(eggJson(c.counters)));
        EXPECT_EQ(egg.requiredCatches, c.requiredCatches);
        EXPECT_EQ(egg.caughtCount, c.caughtCount);
        // Always written back in the current form.
        const Value written = egg.toJson();
        // The old keys are dropped on writing, so an egg is converted only once.
        EXPECT_TRUE(written.contains(u"requiredCatches"));
        EXPECT_FALSE(written.contains(u"requiredSeconds"));
    }
    // 3000 of 3000 seconds convert to 5 of 5 catches, which makes the egg ready at once.
    EXPECT_TRUE(PokemonEgg::fromJson(parse(eggJson(R"("requiredSeconds": 3000,
                                                      "focusSeconds": 3000)")))
                    .ready());
}

TEST(PokemonAdventureRecord, RetiredEggOutsideItsValuesIsAnInvalidBackup) {
    // The keys are complete and of the right type, so decoding gets as far as the values: 4000 is
    // not a known requirement, 3001 is more than the 3000 required and -1 is below zero.
    const char* const cases[] = {
        R"("requiredSeconds": 4000, "focusSeconds": 0)",
        R"("requiredSeconds": 3000, "focusSeconds": 3001)",
        R"("requiredSeconds": 3000, "focusSeconds": -1)",
    };
    for (const char* counters : cases) {
        SCOPED_TRACE(counters);
        EXPECT_THROW(PokemonEgg::fromJson(parse(eggJson(counters))), PokemonProgressError);
    }
}

TEST(PokemonAdventureRecord, EggWithHalfOfEitherFormFailsToDecode) {
    // The first row holds a complete retired form, yet fails: requiredCatches alone selects the
    // current form, which then lacks caughtCount. The next two rows each hold one key of a pair,
    // and the last holds neither form.
    const char* const cases[] = {
        R"("requiredCatches": 5, "requiredSeconds": 3000, "focusSeconds": 0)",
        R"("caughtCount": 0)",
        R"("requiredSeconds": 3000)",
        "",
    };
    for (const char* counters : cases) {
        SCOPED_TRACE(counters);
        EXPECT_THROW(PokemonEgg::fromJson(parse(eggJson(counters))), PokemonDecodingError);
    }
}

TEST(PokemonAdventureRecord, NewAdventureHasFiveResearchCardsWithoutFocus) {
    const PokemonAdventure a;
    // allCases() leaves out the retired focus kind, so a new adventure gets no card for it,
    // although its raw text is still understood.
    const QList<PokemonResearch> kinds = allCases<PokemonResearch>();
    EXPECT_EQ(kinds,
              (QList<PokemonResearch>{PokemonResearch::catches, PokemonResearch::types,
                                      PokemonResearch::expedition, PokemonResearch::friendship,
                                      PokemonResearch::evolution}));
    // Stops the test on a wrong size, because the loop uses the same index in both lists.
    ASSERT_EQ(a.research.size(), 5);
    for (qsizetype i = 0; i < a.research.size(); ++i) {
        EXPECT_EQ(a.research[i].kind, kinds[i]);
        EXPECT_EQ(a.research[i].progress, 0);
        EXPECT_FALSE(a.research[i].claimed);
    }
    EXPECT_EQ(a.researchRound, 1);
    // The start value lies about two thousand years before the reference date, so the change time
    // of a new adventure has long passed.
    EXPECT_EQ(a.biomeChangesAt.secondsSinceReference(), -63114076800.0);
    // The retired kind still reads from old saves.
    EXPECT_EQ(fromRawValue<PokemonResearch>(u"focus"), PokemonResearch::focus);
}

TEST(PokemonAdventureRecord, CardCompletesAtItsKindsTarget) {
    // The same progress of 3 completes a types card but not a catches card, since the target
    // belongs to the kind.
    EXPECT_TRUE((PokemonResearchCard{PokemonResearch::types, 3, false}.complete()));
    EXPECT_FALSE((PokemonResearchCard{PokemonResearch::catches, 3, false}.complete()));
    EXPECT_EQ((PokemonResearchCard{PokemonResearch::catches, 3, false}.id()),
              QStringLiteral("catches"));
}

TEST(PokemonAdventureRecord, BiomesMatchSpeciesByType) {
    EXPECT_TRUE(matches(PokemonBiome::coast, test::speciesById(16))); // flying
    EXPECT_FALSE(matches(PokemonBiome::forest, test::speciesById(16)));
    EXPECT_TRUE(matches(PokemonBiome::cave, test::speciesById(27))); // ground
    EXPECT_EQ(hours(PokemonBiome::mountain), 3);
    // Raw texts are matched with their case, so a capital letter makes the biome unknown.
    EXPECT_FALSE(fromRawValue<PokemonBiome>(u"Forest").has_value());
}

TEST(PokemonAdventureRecord, PopulatedAdventureRoundTrips) {
    test::SequentialUuidSource uuids(100);
    const PokemonAdventure a = test::populatedAdventure(uuids);
    // Going through text, not just through the value tree, also covers how numbers and dates are
    // printed and read again.
    EXPECT_EQ(PokemonAdventure::fromJson(parse(serialize(a.toJson()))), a);
    const PokemonAdventure fresh;
    EXPECT_EQ(PokemonAdventure::fromJson(parse(serialize(fresh.toJson()))), fresh);
    // An optional without a value is left out on writing, not written as null.
    EXPECT_FALSE(fresh.toJson().contains(u"buddy"));
}

TEST(PokemonAdventureRecord, EveryRequiredKeyIsRequiredAndOptionalsMayBeNull) {
    test::SequentialUuidSource uuids(100);
    const Value full = test::populatedAdventure(uuids).toJson();
    const QStringList optional{QStringLiteral("expedition"), QStringLiteral("incubating"),
                               QStringLiteral("buddy"), QStringLiteral("buddyGiftAt"),
                               QStringLiteral("specialEncounter")};
    // The loop tests only keys this record holds. A new key changes the count and makes whoever
    // adds it decide whether it belongs in the optional list.
    ASSERT_EQ(full.members().size(), 28u);
    for (const Member& m : full.members()) {
        SCOPED_TRACE(m.key.toStdString());
        // Builds the record again without the current key and leaves the full one intact for the
        // next round.
        Members without;
        for (const Member& other : full.members()) {
            if (other.key != m.key)
                without.push_back(other);
        }
        if (optional.contains(m.key)) {
            EXPECT_NO_THROW(PokemonAdventure::fromJson(Value::object(without)));
            Value nulled = full;
            // Null is accepted just like a missing key, but only for the optional ones.
            nulled.insert(m.key, Value());
            EXPECT_NO_THROW(PokemonAdventure::fromJson(nulled));
        } else {
            EXPECT_THROW(PokemonAdventure::fromJson(Value::object(without)), PokemonDecodingError);
        }
    }
}

TEST(PokemonAdventureRecord, WrongTypesAndUnknownTextsFail) {
    test::SequentialUuidSource uuids(100);
    const Value full = test::populatedAdventure(uuids).toJson();
    struct Case {
        const char* key;
        Value value;
    };
    // Conversion is strict: 1.0 is no integer, 1 is no boolean, and "Coast" with a capital is no
    // biome. The expedition is an object of the right kind, but it has nothing except its id.
    const Case cases[] = {
        {"biome", Value::string(QStringLiteral("desert"))},
        {"stamps", Value::real(1.0)},
        {"visited", Value::array({Value::string(QStringLiteral("Coast"))})},
        {"incubating", Value::string(QStringLiteral("not-a-uuid"))},
        {"candy", Value::array()},
        {"initialized", Value::integer(1)},
        {"research", parse(R"([{"kind": "sleep", "progress": 0, "claimed": false}])")},
        {"expedition", parse(R"({"id": "00000000-0000-0000-0000-000000000001"})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh copy for each case keeps one broken key from hiding another.
        Value broken = full;
        broken.insert(QString::fromLatin1(c.key), c.value);
        EXPECT_THROW(PokemonAdventure::fromJson(broken), PokemonDecodingError);
    }
}

} // namespace
