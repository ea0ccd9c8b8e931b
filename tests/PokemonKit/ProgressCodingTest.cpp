/*
 * Checks how a progress record is saved, loaded and migrated from older save versions. Most tests
 * turn a populated record into a JSON document, drop or replace keys to imitate an old or broken
 * save, decode the result and compare it with the original record. Two kinds of failure are kept
 * apart: a document that can't be read as the format demands, and one that reads well but holds
 * impossible numbers. Decoding also needs a UUID source, since saves from before version 10
 * receive a new player code.
 */
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nimbrel;
using namespace nimbrel::pokemonjson;

namespace {

// Copies the members that are not listed, in their existing order. A listed key that the object
// lacks is simply passed over.
Value without(const Value& object, const QStringList& keys) {
    Members kept;
    for (const Member& m : object.members()) {
        if (!keys.contains(m.key))
            kept.push_back(m);
    }
    return Value::object(kept);
}

// Takes the object by value, so one full document can be the starting point for many altered ones.
Value with(Value object, const QString& key, Value value) {
    object.insert(key, std::move(value));
    return object;
}

// The keys that the save format gained with each version after the first.
QStringList keysAddedAfter(qint64 version) {
    // The conditions add up instead of excluding one another: version 6 lacks terrain, goals and
    // gifts, while version 1 lacks all ten keys named here. Versions 4 and 9 brought no new key,
    // so they have no step. A key added to the format later needs its own step, or old documents
    // built here would wrongly contain it.
    QStringList keys;
    if (version < 2) {
        keys << QStringLiteral("exchangedDuplicates") << QStringLiteral("ballInventory")
             << QStringLiteral("ballsUsed") << QStringLiteral("selectedBall");
    }
    if (version < 3)
        keys << QStringLiteral("adventure");
    if (version < 5)
        keys << QStringLiteral("expansion");
    if (version < 6)
        keys << QStringLiteral("legacyMasterBalls");
    if (version < 7)
        keys << QStringLiteral("terrain");
    if (version < 8)
        keys << QStringLiteral("goals");
    if (version < 10)
        keys << QStringLiteral("gifts");
    return keys;
}

// A document of an older version built from a populated record: its version number and only
// the keys that version had.
Value documentOfVersion(const PokemonProgress& record, qint64 version) {
    // Only the set of keys and the version number change; the remaining values are written just as
    // the current format writes them.
    return with(without(record.toJson(), keysAddedAfter(version)), QStringLiteral("version"),
                Value::integer(version));
}

struct ProgressCoding : testing::Test {
    // Declared before the record because the record is built from it.
    test::SequentialUuidSource uuids{1};
    PokemonProgress populated = test::populatedProgress(uuids);

    // Uses the source that also built the populated record, so a code made while decoding differs
    // from the record's own, which the migration tests rely on.
    PokemonProgress decode(const Value& doc) { return PokemonProgress::fromJson(doc, uuids); }
};

TEST_F(ProgressCoding, NewRecordIsVersion10WithACanonicalCodeAndNothingElse) {
    const PokemonProgress fresh(uuids);
    EXPECT_EQ(fresh.version, 10);
    // Normalizing a code that is already canonical returns it unchanged, so equality is the check.
    EXPECT_EQ(PokemonGifting::normalizedCode(fresh.gifts.playerCode), fresh.gifts.playerCode);
    EXPECT_TRUE(fresh.caught.isEmpty());
    EXPECT_EQ(fresh.selectedBall, PokemonBall::poke);
    EXPECT_EQ(fresh.terrain, PokemonTerrain::all);
    EXPECT_FALSE(fresh.adventure.initialized);
    EXPECT_EQ(fresh.expansion, PokemonExpansion());
    EXPECT_EQ(fresh.goals, PokemonGoals());
    // The distant past is written as its exact number.
    EXPECT_TRUE(fresh.encode().contains("\"biomeChangesAt\":-63114076800.0"));
}

TEST_F(ProgressCoding, PopulatedRecordRoundTripsEqual) {
    const QByteArray doc = populated.encode();
    // The record carries its player code in the document, so the whole record can be compared.
    // Comparing the bytes as well catches differences in key order or number format that record
    // equality can't see.
    EXPECT_EQ(PokemonProgress::decode(doc, uuids), populated);
    // And writing it again gives the same bytes.
    EXPECT_EQ(PokemonProgress::decode(doc, uuids).encode(), doc);
}

TEST_F(ProgressCoding, WritesAllSeventeenKeysInItsOrder) {
    QStringList keys;
    // The document has a name because a temporary in the loop header might be destroyed before the
    // loop body runs.
    const Value doc = populated.toJson();
    for (const Member& m : doc.members())
        keys << m.key;
    // The comparison is by position, so moving a key fails this test as surely as losing one.
    EXPECT_EQ(keys, (QStringList{"gifts", "goals", "terrain", "legacyMasterBalls", "expansion",
                                 "adventure", "version", "caught", "companions", "attempts",
                                 "escaped", "megaStones", "activeMega", "exchangedDuplicates",
                                 "ballInventory", "ballsUsed", "selectedBall"}));
}

TEST_F(ProgressCoding, VersionOutsideOneToTenIsAnInvalidBackup) {
    // The numbers just outside the range are 0 and 11. All four read well as integers, so the
    // error is the one for an invalid record, not the one for a malformed document.
    for (qint64 version : {qint64(0), qint64(11), qint64(-1), std::numeric_limits<qint64>::max()}) {
        SCOPED_TRACE(version);
        EXPECT_THROW(
            decode(with(populated.toJson(), QStringLiteral("version"), Value::integer(version))),
            PokemonProgressError);
    }
}

TEST_F(ProgressCoding, MalformedDocumentsFailToDecode) {
    const Value full = populated.toJson();
    struct Case {
        const char* what;
        Value doc;
    };
    // Except for the last row, each case spoils one key of an otherwise good version 10 document,
    // so the error can come only from that key. Several rows differ from a valid value by very
    // little: 10.0 is a real, not an integer, and "Great" fails on its capital letter.
    const Case cases[] = {
        {"no version", without(full, {"version"})},
        {"version as text", with(full, "version", Value::string("10"))},
        {"version as a real", with(full, "version", Value::real(10.0))},
        {"no gifts", without(full, {"gifts"})},
        {"no goals", without(full, {"goals"})},
        {"no terrain", without(full, {"terrain"})},
        {"unknown terrain", with(full, "terrain", Value::string("swamp"))},
        {"no caught", without(full, {"caught"})},
        {"no companions", without(full, {"companions"})},
        {"no attempts", without(full, {"attempts"})},
        {"no escaped", without(full, {"escaped"})},
        {"attempts as a real", with(full, "attempts", Value::real(20.0))},
        {"no ballsUsed", without(full, {"ballsUsed"})},
        {"ball count as a real", with(full, "ballInventory", parse(R"({"great": 2.0})"))},
        {"unknown ball", with(full, "selectedBall", Value::string("Great"))},
        {"no expansion", without(full, {"expansion"})},
        {"no adventure", without(full, {"adventure"})},
        {"no legacyMasterBalls", without(full, {"legacyMasterBalls"})},
        {"catch count as a real",
         with(full, "caught", parse(R"([{"pokemon": {"speciesID": 7, "shiny": false}, "count": 1.5,
                         "firstCaught": 0}])"))},
        {"megaStones of numbers", with(full, "megaStones", parse("[1, 2]"))},
        {"an array", Value::array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(decode(c.doc), PokemonDecodingError);
    }
    // Goes in as text rather than as a parsed value, so here the parser itself must report the
    // missing brace.
    EXPECT_THROW(PokemonProgress::decode("{\"version\": 10", uuids), PokemonDecodingError);
}

TEST_F(ProgressCoding, MissingOrNullMegaDataIsEmpty) {
    // The first document lacks both keys and the second has them as null. Unlike the keys that
    // must be present, these two read as empty either way.
    for (const Value& doc :
         {without(populated.toJson(), {"megaStones", "activeMega"}),
          with(with(populated.toJson(), "megaStones", Value()), "activeMega", Value())}) {
        const PokemonProgress p = decode(doc);
        EXPECT_TRUE(p.megaStones.empty());
        EXPECT_TRUE(p.activeMega.isEmpty());
    }
}

TEST_F(ProgressCoding, EachOlderVersionReadsItsKeysAndMigratesTheRest) {
    // Retired kinds that old saves may hold.
    populated.adventure.research.insert(1, PokemonResearchCard{PokemonResearch::focus, 1, false});
    // The positions matter: the focus card goes in at index 1 and the focus task at the end, and
    // the expected values below remove them from exactly those places.
    populated.goals.tasks.append(
        PokemonGoalTask{PokemonGoalKind::focus, PokemonTerrain::all, 1, 0, false});
    // Supplies the expected adventure and goals for versions that had neither. Its gifts can't
    // serve that way, because each new record has its own code.
    const PokemonProgress fresh(uuids);

    // Version 10 is included as the control, where nothing may be migrated.
    for (qint64 version = 1; version <= 10; ++version) {
        SCOPED_TRACE(version);
        const PokemonProgress p = decode(documentOfVersion(populated, version));
        // Decoding always raises the record to the current version, so saving it again writes the
        // new format.
        EXPECT_EQ(p.version, 10);
        // These six fields have been in the format since version 1, so they must come through
        // every migration untouched.
        EXPECT_EQ(p.caught, populated.caught);
        EXPECT_EQ(p.companions, populated.companions);
        EXPECT_EQ(p.attempts, populated.attempts);
        EXPECT_EQ(p.escaped, populated.escaped);
        EXPECT_EQ(p.megaStones, populated.megaStones);
        EXPECT_EQ(p.activeMega, populated.activeMega);

        if (version == 10) {
            EXPECT_EQ(p.gifts, populated.gifts);
        } else {
            // A fresh ledger, with a code of its own.
            EXPECT_TRUE(p.gifts.sent.isEmpty());
            EXPECT_NE(p.gifts.playerCode, populated.gifts.playerCode);
            EXPECT_EQ(PokemonGifting::normalizedCode(p.gifts.playerCode), p.gifts.playerCode);
        }
        EXPECT_EQ(p.terrain, version >= 7 ? populated.terrain : PokemonTerrain::all);
        if (version >= 2) {
            EXPECT_EQ(p.ballInventory, populated.ballInventory);
            EXPECT_EQ(p.ballsUsed, populated.ballsUsed);
            EXPECT_EQ(p.exchangedDuplicates, populated.exchangedDuplicates);
            EXPECT_EQ(p.selectedBall, populated.selectedBall);
        } else {
            EXPECT_TRUE(p.ballInventory.isEmpty());
            EXPECT_TRUE(p.exchangedDuplicates.isEmpty());
            EXPECT_EQ(p.selectedBall, PokemonBall::poke);
        }
        EXPECT_EQ(p.expansion, version >= 5 ? populated.expansion : PokemonExpansion());

        // Focus cards and tasks survive only from version 9 on.
        PokemonAdventure adventure = version >= 3 ? populated.adventure : fresh.adventure;
        // The lower bound is needed because versions 1 and 2 expect the fresh adventure, to which
        // no focus card was added.
        if (version >= 3 && version <= 8)
            adventure.research.removeAt(1);
        PokemonGoals goals = version >= 8 ? populated.goals : fresh.goals;
        // Version 8 is the only one that both stores goals and predates the focus tasks' return in
        // version 9.
        if (version == 8)
            goals.tasks.removeLast();
        EXPECT_EQ(p.adventure, adventure);
        EXPECT_EQ(p.goals, goals);

        // Master Balls: 2 held + 1 thrown - 1 granted by the adventure were bought, unless
        // the file has no adventure (nothing granted) or no balls at all.
        qint64 legacy = populated.legacyMasterBalls;
        // Version 1 has no ball counts and gives 0. Version 2 has no adventure to subtract, so 2 +
        // 1 - 0 = 3. Versions 3 to 5 give 2 + 1 - 1 = 2, and from version 6 on the stored number
        // is taken as it is.
        if (version == 1)
            legacy = 0;
        else if (version < 3)
            legacy = 3;
        else if (version < 6)
            legacy = 2;
        EXPECT_EQ(p.legacyMasterBalls, legacy);
    }
}

TEST_F(ProgressCoding, KeysAVersionDidNotHaveAreIgnored) {
    // A version 1 document that carries every later key reads like a plain version 1 one.
    const PokemonProgress p =
        decode(with(populated.toJson(), QStringLiteral("version"), Value::integer(1)));
    // The keys are present with real content, so these defaults show that the version number
    // decides what is read, not the presence of a key.
    EXPECT_TRUE(p.ballInventory.isEmpty());
    EXPECT_EQ(p.terrain, PokemonTerrain::all);
    EXPECT_EQ(p.legacyMasterBalls, 0);
    EXPECT_FALSE(p.adventure.initialized);
    // A version 5 document ignores a "legacyMasterBalls" key and derives the value.
    const PokemonProgress v5 =
        decode(with(with(documentOfVersion(populated, 5), "legacyMasterBalls", Value::integer(99)),
                    "unknownKey", Value::boolean(true)));
    // The stored 99 has no effect: the result is still 2 held + 1 thrown - 1 granted. The unknown
    // key doesn't stop the decoding either.
    EXPECT_EQ(v5.legacyMasterBalls, 2);
    // From version 6 on the key is required.
    EXPECT_THROW(decode(without(documentOfVersion(populated, 6), {"legacyMasterBalls"})),
                 PokemonDecodingError);
}

TEST_F(ProgressCoding, LegacyMasterBallsMustBeDerivable) {
    struct Case {
        qint64 held, thrown, granted;
        std::optional<qint64> legacy; // none: invalidBackup
    };
    // The result is held + thrown - granted and must not be negative: 2 + 1 - 3 = 0 is accepted, 2
    // + 1 - 4 = -1 is not. Each count must also be in range by itself, so {-1, 1, 0} fails
    // although its sum is 0. A single count may reach 2'000'000'000, and two of them make
    // 4'000'000'000, which needs 64-bit arithmetic.
    const Case cases[] = {
        {2, 1, 1, 2},
        {0, 0, 0, 0},
        {2, 1, 3, 0},
        {2, 1, 4, std::nullopt},
        {2'000'000'001, 0, 0, std::nullopt},
        {2'000'000'000, 2'000'000'000, 0, 4'000'000'000},
        {-1, 1, 0, std::nullopt},
        {1, 0, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << "/" << c.thrown << "/" << c.granted);
        PokemonProgress record = populated;
        // Replaces the whole maps, so no other ball from the populated record plays a part.
        record.ballInventory = {{QStringLiteral("master"), c.held}};
        record.ballsUsed = {{QStringLiteral("master"), c.thrown}};
        record.adventure.rewardBalls = {{QStringLiteral("master"), c.granted}};
        // Version 5 is the last one that derives the number, and it already has an adventure to
        // supply the granted count. From version 6 on the stored key would be read instead.
        const Value doc = documentOfVersion(record, 5);
        if (c.legacy) {
            EXPECT_EQ(decode(doc).legacyMasterBalls, *c.legacy);
        } else {
            EXPECT_THROW(decode(doc), PokemonProgressError);
        }
    }
}

TEST_F(ProgressCoding, OlderSavesGetAFreshCodeOnEveryDecodeVersion10KeepsIts) {
    const Value v9 = documentOfVersion(populated, 9);
    // The same document decoded twice yields two codes, so a migrated record keeps its code only
    // once it has been saved in the new format.
    EXPECT_NE(decode(v9).gifts.playerCode, decode(v9).gifts.playerCode);
    const Value v10 = populated.toJson();
    EXPECT_EQ(decode(v10).gifts.playerCode, populated.gifts.playerCode);
}

TEST_F(ProgressCoding, DatesKeepTheirFractionsExactly) {
    PokemonProgress p(uuids);
    p.caught = {
        PokemonCatch{{1, false}, 1, PokemonDate(784111777.123456789), PokemonDate(0.1 + 0.2)}};
    const PokemonProgress back = PokemonProgress::decode(p.encode(), uuids);
    // Compared exactly, without a tolerance. The sum 0.1 + 0.2 is a double slightly above 0.3, so
    // a writer that rounded to 15 digits would bring back 0.3 and fail the next check.
    EXPECT_EQ(back.caught.front().firstCaught.secondsSinceReference(), 784111777.123456789);
    EXPECT_EQ(back.caught.front().latestCaught.secondsSinceReference(), 0.1 + 0.2);
}

TEST_F(ProgressCoding, ADateThatIsNotFiniteIsNotWritten) {
    PokemonProgress p(uuids);
    // The record itself accepts an infinite date; the refusal comes only when it is encoded,
    // because JSON has no number for it.
    p.caught = {PokemonCatch{
        {1, false}, 1, PokemonDate(0), PokemonDate(std::numeric_limits<double>::infinity())}};
    EXPECT_THROW(p.encode(), PokemonEncodingError);
}

} // namespace
