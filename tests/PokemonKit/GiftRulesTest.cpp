/*
 * Exercises giving, checking and receiving gifts against a player's whole progress, and the
 * consistency check over the resulting ledger. A fixture holds the player, the catalogue and a
 * second source of ids for gifts from a friend. Giving adds to the sent list and leaves catch
 * records alone, while receiving adds a bonus copy to them. The tables pin which error wins when
 * several apply, and a refused call must leave the progress equal to its earlier state. Limits are
 * approached by filling the lists directly, since the rules themselves would not allow some of
 * those states.
 */
#include "PokemonKit/PokemonGiftRules.h"
#include "PokemonKit/PokemonProgress.h"
#include "PokemonKit/PokemonValidation.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

using namespace nimbrel;

namespace {

using Code = PokemonGiftError::Code;
constexpr double kInf = std::numeric_limits<double>::infinity();
// One fixed time is shared by catches and gifts, so the expected dates can be compared exactly.
const PokemonDate T(800'000'000.0);
const QString kFriend = QStringLiteral("PK-ABCD-EF01-2345-6789");

// The error a rule throws, or nothing when it succeeds.
std::optional<Code> errorOf(const std::function<void()>& rule) {
    // Gift errors alone become a result. Any other exception passes through and fails the calling
    // test instead of looking like a refusal.
    try {
        rule();
    } catch (const PokemonGiftError& error) {
        return error.code();
    }
    return std::nullopt;
}

// GoogleTest builds a new fixture for each test. Member order matters: the id source must exist
// before the progress that draws its code from it, and the catalogue before the species set
// computed from it.
struct GiftRules : testing::Test {
    test::SequentialUuidSource uuids;
    // Starting far from the player's own source keeps the two runs of ids apart. A friend's gift
    // sharing an id with a sent one would be refused as an invalid file.
    test::SequentialUuidSource friendUuids{1'000'000};
    const PokemonCatalog& catalog = test::speciesFixture();
    const std::set<qint64> species = validSpeciesIDs(catalog);
    PokemonProgress p{uuids};

    // A gift that the friend made for this player.
    PokemonGift fromFriend(const PokemonIdentity& pokemon, PokemonDate when = T) {
        // The recipient is read at the time of the call, so after a test replaces the progress,
        // new gifts are addressed to the new code.
        return PokemonGift(kFriend, p.gifts.playerCode, pokemon, when, friendUuids);
    }
};

TEST_F(GiftRules, GivingChecksInOrder) {
    // Stands for the own code as a user might type it: lower case, without dashes.
    const QString ownTyped = QStringLiteral("own");
    struct Case {
        const char* what;
        qint64 copies; // of species 25 (normal) before the gift
        qint64 alreadySent;
        QString recipient;
        PokemonIdentity pokemon;
        PokemonDate now;
        std::optional<Code> error;
    };
    // At 1001 copies and 999 sent, 1001 - 999 - 1 = 1 is spare and the list may grow to 1000. At
    // 1002 and 1000 one is still spare, but the list is full. At 1000 and 1000 nothing is spare,
    // and that error comes before the full list.
    const Case cases[] = {
        {"a spare copy", 2, 0, QStringLiteral("  abcd-ef01-2345-6789\n"), {25, false}, T, {}},
        {"own code", 2, 0, ownTyped, {25, false}, T, Code::invalidRecipient},
        {"15 digits",
         2,
         0,
         QStringLiteral("PK-ABCD-EF01-2345-678"),
         {25, false},
         T,
         Code::invalidRecipient},
        {"a bad code before a bad species",
         2,
         0,
         QStringLiteral("PK-XYZ"),
         {999, false},
         T,
         Code::invalidRecipient},
        {"a species the catalogue lacks", 2, 0, kFriend, {999, false}, T, Code::invalidFile},
        {"a time that is not finite",
         2,
         0,
         kFriend,
         {25, false},
         PokemonDate(kInf),
         Code::invalidFile},
        {"the only copy", 1, 0, kFriend, {25, false}, T, Code::noSpare},
        {"a variant never caught", 2, 0, kFriend, {25, true}, T, Code::noSpare},
        {"the 1000th gift", 1001, 999, kFriend, {25, false}, T, {}},
        {"the 1001st gift", 1002, 1000, kFriend, {25, false}, T, Code::storageFull},
        {"no spare before a full ledger", 1000, 1000, kFriend, {25, false}, T, Code::noSpare},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p = PokemonProgress(uuids);
        test::addCatches(p, {25, false}, c.copies, T);
        // Earlier gifts are appended directly because giving keeps one copy back: 1000 gifts out
        // of 1000 copies could not be reached through the rule.
        for (qint64 i = 0; i < c.alreadySent; ++i)
            p.gifts.sent.append(PokemonGift(p.gifts.playerCode, kFriend, {25, false}, T, uuids));
        // The player's code changes with each new progress, so the placeholder can be replaced
        // only here, once the code is known.
        const QString recipient =
            c.recipient == ownTyped ? p.gifts.playerCode.toLower().remove(u'-') : c.recipient;
        // Taken after the setup, so any difference later comes from the gift itself.
        const PokemonProgress before = p;
        std::optional<PokemonGift> gift;
        EXPECT_EQ(
            errorOf([&] { gift = p.createGift(c.pokemon, recipient, catalog, c.now, uuids); }),
            c.error);
        if (c.error) {
            // A refusal changes nothing, including the sent list; callers can retry without
            // undoing anything.
            EXPECT_EQ(p, before);
            continue;
        }
        ASSERT_TRUE(gift);
        EXPECT_EQ(gift->formatVersion, 1);
        EXPECT_EQ(gift->sender, p.gifts.playerCode);
        // The first row types the code in lower case, without prefix and with outer white space.
        // The gift must carry the canonical form, not the typed one.
        EXPECT_EQ(gift->recipient, kFriend);
        EXPECT_EQ(gift->pokemon, c.pokemon);
        EXPECT_EQ(gift->createdAt, c.now);
        EXPECT_EQ(p.gifts.sent.back(), *gift);
        // The catch record stays; the copy leaves through the sent list.
        EXPECT_EQ(p.caught, before.caught);
        // Owned copies are not the same as caught copies: with two caught and one given, the catch
        // record still says 2 while the owned count is 1.
        EXPECT_EQ(p.ownedCount(c.pokemon), before.ownedCount(c.pokemon) - 1);
        EXPECT_TRUE(test::passesValidation(p));
    }
}

// Two catches leave 2 - 0 - 1 = 1 spare. After the first gift it is 2 - 1 - 1 = 0, so the second
// is refused.
TEST_F(GiftRules, AVariantCaughtTwiceCanBeGivenOnce) {
    test::addCatches(p, {7, false}, 2, T);
    EXPECT_NO_THROW(p.createGift({7, false}, kFriend, catalog, T, uuids));
    EXPECT_EQ(errorOf([&] {
                  p.createGift({7, false}, kFriend, catalog, T, uuids);
              }),
              Code::noSpare);
    EXPECT_EQ(p.giftableCount({7, false}), 0);
}

TEST_F(GiftRules, ArrivingGiftChecksInOrder) {
    test::addCatches(p, {7, false}, 3, T);
    // This gives the ledger a sent id and, below, a received one, which the cases for own,
    // repeated and clashing gifts need.
    const PokemonGift mine = p.createGift({7, false}, kFriend, catalog, T, uuids);
    PokemonGift received = fromFriend({25, false});
    p.receiveGift(received, catalog, T);

    // Works on its own copy of the gift, so a case can be written as one expression and the source
    // gift stays unchanged.
    const auto with = [](PokemonGift g, const std::function<void(PokemonGift&)>& change) {
        change(g);
        return g;
    };
    // The copy already holds one received gift, and 999 more bring it to the limit of 1000.
    // Appending skips the bonus copies, which these checks do not need.
    PokemonProgress full = p;
    for (int i = 0; i < 999; ++i)
        full.gifts.received.append(fromFriend({25, false}));

    struct Case {
        const char* what;
        const PokemonProgress* receiver;
        PokemonGift gift;
        std::optional<Code> error;
    };
    // Several rows break two rules to fix the order. The own gift is also addressed to someone
    // else, yet is reported as own; with format 2 it is invalid first. A known id gives a
    // different error by list: received before if it was accepted, invalid file if it belongs to a
    // sent gift.
    const Case cases[] = {
        {"a fresh gift", &p, fromFriend({7, true}), {}},
        {"malformed: sender in lower case", &p,
         with(fromFriend({7, false}), [](PokemonGift& g) { g.sender = g.sender.toLower(); }),
         Code::invalidFile},
        {"malformed before own: format 2 of own gift", &p,
         with(mine, [](PokemonGift& g) { g.formatVersion = 2; }), Code::invalidFile},
        {"own gift file", &p, mine, Code::ownGift},
        {"for another player", &p,
         with(fromFriend({7, false}),
              [](PokemonGift& g) { g.recipient = QStringLiteral("PK-0000-0000-0000-0042"); }),
         Code::wrongRecipient},
        {"accepted before", &p, received, Code::alreadyReceived},
        {"carrying the id of a sent gift", &p,
         with(fromFriend({7, false}), [&](PokemonGift& g) { g.id = mine.id; }), Code::invalidFile},
        {"of a locked generation", &p, fromFriend({152, false}), Code::generationLocked},
        {"a thousand received", &full, fromFriend({7, false}), Code::storageFull},
        {"locked before full", &full, fromFriend({152, false}), Code::generationLocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checking goes through a pointer to const and so cannot record anything. It must give the
        // same answer as receiving, which lets a caller show the outcome before committing to it.
        EXPECT_EQ(errorOf([&] { c.receiver->checkGift(c.gift, catalog); }), c.error);
        // Receiving is tried on a copy. An accepted gift would otherwise stay in the shared
        // progress and alter the later rows.
        PokemonProgress copy = *c.receiver;
        EXPECT_EQ(errorOf([&] { copy.receiveGift(c.gift, catalog, T); }), c.error);
        if (c.error) {
            EXPECT_EQ(copy, *c.receiver);
        }
    }
}

TEST_F(GiftRules, LockedGenerationOpensOnceHalfOfTheLastIsCaught) {
    // The same gift is tried twice. The refusal must not record its id, or the second attempt
    // would fail as already received.
    const PokemonGift gift = fromFriend({152, false});
    EXPECT_EQ(errorOf([&] { p.checkGift(gift, catalog); }), Code::generationLocked);
    // 13 of the 25 species of generation 1 open generation 2.
    int caught = 0;
    for (const PokemonSpecies& s : catalog) {
        // Half of 25 is 12.5, so 13 is the smallest whole count that reaches it. Each pass catches
        // a different species, because repeated copies of one would not raise the number of
        // species.
        if (s.generation == 1 && caught < 13) {
            test::addCatches(p, {s.id, false}, 1, T);
            ++caught;
        }
    }
    EXPECT_NO_THROW(p.receiveGift(gift, catalog, T));
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(GiftRules, AcceptingAddsABonusCopyAndNothingElse) {
    test::addCatches(p, {7, false}, 2, PokemonDate(T));
    p.adventure.initialized = true;
    // An open catch goal at progress 0 gives the comparison of goals something to detect: a gift
    // counted as a catch would move it to 1.
    p.goals.tasks = {PokemonGoalTask{PokemonGoalKind::catches, PokemonTerrain::all, 3, 0, false}};
    const PokemonProgress before = p;

    // A shiny of a species owned only in its normal form: a new catch record.
    p.receiveGift(fromFriend({7, true}), catalog, T.addingSeconds(10));
    // The size is asserted before indexing, so a missing record stops the test here instead of
    // reading past the end.
    ASSERT_EQ(p.caught.size(), 2);
    // The new record starts at one copy, with both of its dates set to the time of receipt rather
    // than the time the gift was made.
    EXPECT_EQ(p.caught[1], (PokemonCatch{{7, true}, 1, T.addingSeconds(10), T.addingSeconds(10)}));
    // Bonus copies are tallied apart from attempts, which is how a copy can appear without a catch
    // having been tried.
    EXPECT_EQ(p.adventure.bonusObtained, 1);
    EXPECT_EQ(p.gifts.received.size(), 1);
    // No catch, journal day, goal step or candy.
    EXPECT_EQ(p.attempts, before.attempts);
    EXPECT_EQ(p.goals, before.goals);
    EXPECT_EQ(p.adventure.candy, before.adventure.candy);

    // A clock behind the latest catch keeps the latest catch.
    p.receiveGift(fromFriend({7, false}), catalog, T.addingSeconds(-500));
    // Two copies become three, while both dates stay at T although the gift was accepted 500
    // seconds earlier by the clock. Dates therefore do not run backwards.
    EXPECT_EQ(p.caught[0], (PokemonCatch{{7, false}, 3, T, T}));
    EXPECT_TRUE(test::passesValidation(p));

    // A time that is not finite is refused after the document checks.
    const PokemonProgress held = p;
    EXPECT_EQ(errorOf([&] {
                  p.receiveGift(fromFriend({7, false}), catalog, PokemonDate(kInf));
              }),
              Code::invalidFile);
    EXPECT_EQ(p, held);
}

TEST_F(GiftRules, GiftTravelsBetweenTwoPlayers) {
    // Codes are derived from the id source, so equal starting values would give both players one
    // code, and a gift whose sender and recipient match is refused.
    test::SequentialUuidSource otherUuids(5'000);
    PokemonProgress other(otherUuids);
    test::addCatches(p, {4, true}, 2, T);
    const PokemonGift sent = p.createGift({4, true}, other.gifts.playerCode, catalog, T, uuids);
    // Encoding and decoding stand in for the file that passes between the players. The gift must
    // survive unchanged, since its id and codes decide how the receiver treats it.
    const PokemonGift arrived = PokemonGift::decode(sent.encode());
    EXPECT_EQ(arrived, sent);
    other.receiveGift(arrived, catalog, T.addingSeconds(60));
    EXPECT_TRUE(other.owns({4, true}));
    EXPECT_TRUE(test::passesValidation(p));
    EXPECT_TRUE(test::passesValidation(other));
    // The giver opening the same file is told it is its own.
    EXPECT_EQ(errorOf([&] { p.checkGift(arrived, catalog); }), Code::ownGift);
}

TEST_F(GiftRules, LedgerConsistency) {
    // Species 25 caught 3 times; one copy sent and one received below.
    struct Case {
        const char* what;
        std::function<void(PokemonProgress&)> change;
        bool valid;
    };
    // Most rows break one rule of an otherwise consistent ledger. For species 25 with three
    // caught, one sent and one evolved make 2, below the count and valid. One exchanged copy more
    // makes 3, which leaves nothing owned and is refused.
    const Case cases[] = {
        {"as made by the rules", [](PokemonProgress&) {}, true},
        {"sent, exchanged and evolved copies one below the count",
         [](PokemonProgress& p) { p.adventure.evolvedCopies.insert(QStringLiteral("25"), 1); },
         true},
        {"sent, exchanged and evolved copies equal to the count",
         [](PokemonProgress& p) {
             p.adventure.evolvedCopies.insert(QStringLiteral("25"), 1);
             p.exchangedDuplicates.insert(QStringLiteral("25"), 1);
         },
         false},
        {"more received copies than the count",
         [this](PokemonProgress& p) {
             for (int i = 0; i < 3; ++i)
                 p.gifts.received.append(fromFriend({7, false}));
             // The bonus total rises along with the list, keeping those two in step. What fails is
             // species 7: four received gifts against a recorded count of 1.
             p.adventure.bonusObtained += 3;
         },
         false},
        {"fewer bonus copies than received gifts",
         [](PokemonProgress& p) { p.adventure.bonusObtained = 0; }, false},
        {"a received id among the sent ones",
         [](PokemonProgress& p) { p.gifts.received[0].id = p.gifts.sent[0].id; }, false},
        {"one id twice in the sent list",
         [](PokemonProgress& p) { p.gifts.sent.append(p.gifts.sent[0]); }, false},
        {"a player code not canonical",
         [](PokemonProgress& p) { p.gifts.playerCode = p.gifts.playerCode.toLower(); }, false},
        {"1001 sent gifts",
         [this](PokemonProgress& p) {
             // Copies and attempts grow with the list, so 1003 caught still cover 1001 sent. The
             // length of the list is then the rule that is broken.
             p.caught[0].count += 1000;
             p.attempts += 1000;
             for (int i = 0; i < 1000; ++i)
                 p.gifts.sent.append(
                     PokemonGift(p.gifts.playerCode, kFriend, {25, false}, T, uuids));
         },
         false},
        {"a gift of format 2", [](PokemonProgress& p) { p.gifts.sent[0].formatVersion = 2; },
         false},
        {"a gift to oneself",
         [](PokemonProgress& p) { p.gifts.sent[0].recipient = p.gifts.playerCode; }, false},
        {"a recipient not canonical",
         [](PokemonProgress& p) { p.gifts.sent[0].recipient.remove(u'-'); }, false},
        {"a gift made at no time",
         [](PokemonProgress& p) { p.gifts.received[0].createdAt = PokemonDate(kInf); }, false},
        {"a sent gift from another code",
         [](PokemonProgress& p) {
             p.gifts.sent[0].sender = QStringLiteral("PK-0000-0000-0000-0042");
         },
         false},
        {"a received gift for another code",
         [](PokemonProgress& p) {
             p.gifts.received[0].recipient = QStringLiteral("PK-0000-0000-0000-0042");
         },
         false},
        {"a sent variant never caught",
         [](PokemonProgress& p) {
             // Species 25 is known and was caught, but in its normal form. The sent variant has no
             // catch record of its own to draw on.
             p.gifts.sent[0].pokemon = {25, true};
         },
         false},
        {"a species the catalogue lacks",
         [](PokemonProgress& p) {
             p.gifts.sent[0].pokemon = {999, false};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a fresh ledger built through the rules, so changes do not pile up.
        // This also guarantees the first entries of the caught, sent and received lists, which the
        // changes index without checking.
        p = PokemonProgress(uuids);
        test::addCatches(p, {25, false}, 3, T);
        p.createGift({25, false}, kFriend, catalog, T, uuids);
        p.receiveGift(fromFriend({7, false}), catalog, T);
        c.change(p);
        EXPECT_EQ(p.validGifts(species), c.valid);
    }
    // With no species at all no gift passes.
    EXPECT_FALSE(p.validGifts({}));
}

} // namespace
