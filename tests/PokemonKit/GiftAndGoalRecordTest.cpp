/*
 * Checks the records behind gifts and goals on their own: how codes are normalised, how gift and
 * goal documents are written and read, and how copies, berries and days are counted. Tables of
 * cases drive the refusals, each spoiling one thing in a value that is otherwise accepted, so the
 * failure can be traced to that change. Encoding is compared with exact text or with the decoded
 * value, while decoding is fed near-miss documents. Identifiers come from sources with a given
 * starting value, which makes codes and ids predictable. No state passes between the tests.
 */
#include "PokemonKit/PokemonGifts.h"
#include "PokemonKit/PokemonGoals.h"
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/PokemonKit/support/PokemonTestRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nimbrel;
using namespace nimbrel::pokemonjson;

namespace {

// Both are already canonical: the prefix PK, then four groups of four upper-case hexadecimal
// digits. Comparisons with stored codes rely on this exact spelling.
const QString kCode = QStringLiteral("PK-0123-4567-89AB-CDEF");
const QString kOther = QStringLiteral("PK-FFFF-0000-FFFF-0000");

TEST(PokemonGiftRecord, NormalisesWhatAUserTypes) {
    struct Case {
        const char* typed;
        const char* expected; // empty: no code
    };
    // White space is dropped at the ends but not inside, so the split "01234567 89ABCDEF" is
    // refused. One prefix is taken off at most: PKPK leaves a second PK before the 16 digits. The
    // 15-digit and 17-digit rows bound the length, and G lies just past the hexadecimal digits.
    const Case cases[] = {
        {" \n0123456789abcdef\t\r\n", "PK-0123-4567-89AB-CDEF"},
        {"PK0123456789ABCDEF", "PK-0123-4567-89AB-CDEF"},
        {"pk-0123-4567-89ab-cdef", "PK-0123-4567-89AB-CDEF"},
        {"01-23456789AB-CDEF", "PK-0123-4567-89AB-CDEF"},
        {"P-K0123456789ABCDEF", "PK-0123-4567-89AB-CDEF"}, // dashes go before the prefix test
        {"PK-0123-4567-89AB-CDEF", "PK-0123-4567-89AB-CDEF"},
        {"PKPK0123456789ABCDEF", ""},
        {"0123456789ABCDE", ""},
        {"0123456789ABCDEF0", ""},
        {"0123456789ABCDEG", ""},
        {"01234567 89ABCDEF", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto code = PokemonGifting::normalizedCode(QString::fromUtf8(c.typed));
        // An empty expected string has its terminating zero at index 0, which selects the branch
        // for refused input.
        if (c.expected[0]) {
            EXPECT_EQ(code, QString::fromLatin1(c.expected));
        } else {
            EXPECT_FALSE(code.has_value());
        }
    }
}

TEST(PokemonGiftRecord, NewLedgerHasACanonicalCodeFromAUuid) {
    test::SequentialUuidSource uuids(0xABCDEF);
    const PokemonGifting ledger = PokemonGifting::newLedger(uuids);
    // 00ABCDEF-0000-0000-0000-000000ABCDEF: its first 16 hexadecimal digits.
    EXPECT_EQ(ledger.playerCode, QStringLiteral("PK-00AB-CDEF-0000-0000"));
    EXPECT_TRUE(ledger.sent.isEmpty());
    EXPECT_TRUE(ledger.received.isEmpty());

    test::SplitMix64Random random(7);
    RandomUuidSource randomUuids(random);
    const QString code = PokemonGifting::newLedger(randomUuids).playerCode;
    // Normalising a code that is already canonical must give it back unchanged, so this also
    // proves the random code is well formed.
    EXPECT_EQ(PokemonGifting::normalizedCode(code), code);
    EXPECT_NE(code, PokemonGifting::newLedger(randomUuids).playerCode);
    // A generator filling all 128 bits at random would usually miss the version field. The source
    // has to set it for Qt to report a random UUID.
    EXPECT_EQ(randomUuids.next().version(), QUuid::Random);
}

TEST(PokemonGiftRecord, ValidatedRefusesEveryMalformedGift) {
    test::SequentialUuidSource uuids;
    // The unspoiled gift must pass first. Otherwise the cases below could be refused for a reason
    // they all share.
    const PokemonGift good(kCode, kOther, {7, true}, PokemonDate(100.0), uuids);
    EXPECT_EQ(good.validated(test::speciesFixture()), good);

    struct Case {
        const char* what;
        std::function<void(PokemonGift&)> spoil;
    };
    const Case cases[] = {
        {"format 2",
         [](PokemonGift& g) {
             g.formatVersion = 2;
         }},
        {"same codes",
         [](PokemonGift& g) {
             g.recipient = g.sender;
         }},
        {"lower-case sender",
         [](PokemonGift& g) {
             g.sender = g.sender.toLower();
         }},
        {"sender without dashes",
         [](PokemonGift& g) {
             g.sender.remove(u'-');
         }},
        {"recipient no code",
         [](PokemonGift& g) {
             g.recipient = QStringLiteral("PK-1");
         }},
        {"infinite time",
         [](PokemonGift& g) {
             g.createdAt = PokemonDate(std::numeric_limits<double>::infinity());
         }},
        {"undefined time",
         [](PokemonGift& g) {
             g.createdAt = PokemonDate(std::nan(""));
         }},
        {"unknown species",
         [](PokemonGift& g) {
             g.pokemon.speciesID = 999;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PokemonGift gift = good;
        c.spoil(gift);
        // The catch is written out because the error's code matters as well as its type. Returning
        // normally reaches the explicit failure, and an exception of another type leaves the test
        // body and fails it too.
        try {
            gift.validated(test::speciesFixture());
            ADD_FAILURE() << "expected invalidFile";
        } catch (const PokemonGiftError& e) {
            EXPECT_EQ(e.code(), PokemonGiftError::Code::invalidFile);
        }
    }
}

TEST(PokemonGiftRecord, GiftDocumentRoundTripsWithSortedKeysAndStrictDecoding) {
    test::SequentialUuidSource uuids(0x2A);
    // The half second is exact in binary, so the time has a short decimal form and the text
    // comparison below can be byte for byte.
    const PokemonGift gift(kCode, kOther, {25, false}, PokemonDate(784111777.5), uuids);
    const QByteArray doc = gift.encode();
    EXPECT_EQ(doc, QByteArray(R"({"createdAt":784111777.5,"formatVersion":1,)"
                              R"("id":"0000002A-0000-0000-0000-00000000002A",)"
                              R"("pokemon":{"shiny":false,"speciesID":25},)"
                              R"("recipient":"PK-FFFF-0000-FFFF-0000",)"
                              R"("sender":"PK-0123-4567-89AB-CDEF"})"));
    EXPECT_EQ(PokemonGift::decode(doc), gift);

    QByteArray extra = doc;
    // Position 1 is just after the opening brace, and the inserted text brings its own comma, so
    // the document stays valid JSON. An unknown key is ignored.
    extra.insert(1, R"("note":"hi",)");
    EXPECT_EQ(PokemonGift::decode(extra), gift);
    QByteArray noId = doc;
    // The comma goes with the member. The JSON remains well formed, and the refusal comes from the
    // absent id rather than from a syntax error.
    noId.replace(R"("id":"0000002A-0000-0000-0000-00000000002A",)", "");
    EXPECT_THROW(PokemonGift::decode(noId), PokemonDecodingError);
    QByteArray realVersion = doc;
    // 1.0 equals 1 as a number, yet an integer field refuses it: the decoder looks at how the
    // number is written.
    realVersion.replace(R"("formatVersion":1)", R"("formatVersion":1.0)");
    EXPECT_THROW(PokemonGift::decode(realVersion), PokemonDecodingError);
}

TEST(PokemonGiftRecord, GiftedAndGiftableCounts) {
    test::SequentialUuidSource uuids;
    PokemonProgress p(uuids);
    EXPECT_EQ(p.giftableCount({7, false}), 0);
    test::addCatches(p, {7, false}, 1);
    // A single copy cannot be given away, because one has to stay with the player.
    EXPECT_EQ(p.giftableCount({7, false}), 0);
    test::addCatches(p, {7, false}, 3);
    p.gifts.sent.append(PokemonGift(p.gifts.playerCode, kOther, {7, false}, PokemonDate(), uuids));
    p.gifts.sent.append(PokemonGift(p.gifts.playerCode, kOther, {7, true}, PokemonDate(), uuids));
    EXPECT_EQ(p.giftedCount({7, false}), 1);
    // Catches add up to 1 + 3 = 4. One normal copy was sent and one is kept, leaving 4 - 1 - 1 =
    // 2. The shiny gift does not reduce the normal count, since variants are counted apart.
    EXPECT_EQ(p.giftableCount({7, false}), 2);
}

TEST(PokemonGoalRecord, BuddyRanksAndBerries) {
    EXPECT_EQ(next(PokemonBuddyRank::new_), PokemonBuddyRank::good);
    EXPECT_EQ(next(PokemonBuddyRank::good), PokemonBuddyRank::great);
    EXPECT_EQ(next(PokemonBuddyRank::great), PokemonBuddyRank::best);
    // The best rank has no successor, so the result is an empty optional rather than a wrap to the
    // start.
    EXPECT_FALSE(next(PokemonBuddyRank::best).has_value());
    EXPECT_FALSE(fromRawValue<PokemonBuddyRank>(10).has_value());
    EXPECT_EQ(fromRawValue<PokemonBuddyRank>(0), PokemonBuddyRank::new_);

    // A Poké Ball keeps the base chance, so the berry sees 0.5.
    EXPECT_DOUBLE_EQ(probability(PokemonBerry::razz, PokemonBall::poke, 0.5),
                     1.0 - std::pow(0.5, 1.25));
    // The berry raises the chance of a miss to the power 1.25: 0.5^1.25 is about 0.4204, so the
    // catch chance is about 0.5796.
    EXPECT_NEAR(probability(PokemonBerry::razz, PokemonBall::poke, 0.5), 0.5796, 1e-4);
    EXPECT_EQ(probability(PokemonBerry::pinap, PokemonBall::poke, 0.5), 0.5);
    EXPECT_EQ(probability(PokemonBerry::razz, PokemonBall::master, 0.1), 1.0);
}

TEST(PokemonGoalRecord, GoalsRoundTripAndOmitAbsentAlbums) {
    const PokemonGoals g = test::populatedGoals();
    // Going through text as well as the value tree also covers how numbers and strings are written
    // and parsed.
    EXPECT_EQ(PokemonGoals::fromJson(parse(serialize(g.toJson()))), g);

    const PokemonGoals fresh;
    const Value written = fresh.toJson();
    // An absent album leaves its key out instead of writing null, and reading must accept the
    // missing key.
    EXPECT_FALSE(written.contains(u"rewardAlbum"));
    EXPECT_FALSE(written.contains(u"trackedAlbum"));
    EXPECT_FALSE(written.contains(u"lureAlbum"));
    EXPECT_EQ(PokemonGoals::fromJson(written), fresh);
}

TEST(PokemonGoalRecord, StrictDecoding) {
    const Value full = test::populatedGoals().toJson();
    struct Case {
        const char* key;
        std::optional<Value> value; // none: remove the key
    };
    // The broken values are, in turn, a real where an integer belongs, an unknown task kind, a
    // species key that is not a number, and a summary without its albums. The first two rows
    // remove a required list.
    const Case cases[] = {
        {"summaries", std::nullopt},
        {"tasks", std::nullopt},
        {"lureRemaining", Value::real(4.0)},
        {"tasks", parse(R"([{"kind": "swim", "terrain": "all", "target": 1, "progress": 0,
                              "claimed": false}])")},
        {"summaries", parse(R"([{"day": "2025-03-05", "catches": 1, "shiny": 0,
                                  "newSpecies": [], "species": {"seven": 1}, "albums": []}])")},
        {"summaries", parse(R"([{"day": "2025-03-05", "catches": 1, "shiny": 0,
                                  "newSpecies": [], "species": {}}])")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The members are copied without the key under test, so a row with no value leaves it
        // missing and the other rows put the broken value in its place. The complete document
        // stays intact for the next row.
        Members members;
        for (const Member& m : full.members()) {
            if (m.key != QLatin1String(c.key))
                members.push_back(m);
        }
        Value broken = Value::object(members);
        if (c.value)
            broken.insert(QString::fromLatin1(c.key), *c.value);
        EXPECT_THROW(PokemonGoals::fromJson(broken), PokemonDecodingError);
    }
}

TEST(PokemonGoalRecord, DayKeysFollowTheCalendarsMidnight) {
    const PokemonCalendar utc = test::utcCalendar();
    // A fraction of a second before midnight still belongs to the old day; rounding to whole
    // seconds would move it to the next.
    const PokemonDate lastMoment = test::utcDate(2025, 3, 5, 23, 59, 59).addingSeconds(0.999);
    EXPECT_EQ(PokemonProgress::summaryDay(lastMoment, utc), QStringLiteral("2025-03-05"));
    EXPECT_EQ(PokemonProgress::summaryDay(lastMoment.addingSeconds(0.001), utc),
              QStringLiteral("2025-03-06"));

    // 18:29:59 UTC is 23:59:59 five and a half hours east; 18:30 is the next local day.
    const PokemonCalendar east = test::eastCalendar();
    EXPECT_EQ(PokemonProgress::summaryDay(test::utcDate(2025, 12, 31, 18, 29, 59), east),
              QStringLiteral("2025-12-31"));
    EXPECT_EQ(PokemonProgress::summaryDay(test::utcDate(2025, 12, 31, 18, 30, 0), east),
              QStringLiteral("2026-01-01"));
    // A time that is not a number has no calendar day, and the result is a fixed key instead of an
    // exception.
    EXPECT_EQ(PokemonProgress::summaryDay(PokemonDate(std::nan("")), utc),
              QStringLiteral("0000-00-00"));
}

} // namespace
