/*
 * Drives the buddy rules of PokemonProgress: choosing, naming, playing, feeding and claiming the
 * timed gift. The fixture starts with two normal copies and one shiny copy of one species, and the
 * tests pass in every time themselves. A refused call is checked by comparing the whole record
 * with a copy taken before it, so a half-applied change shows up. Accepted changes are mostly
 * followed by the save check, which ties these rules to what a save may hold. Hearts, nicknames
 * and cooldown times are looked up by the variant's id text, while the gift time is a single value
 * for the whole record.
 */
#include "PokemonKit/PokemonBuddyRules.h"
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nimbrel;

namespace {

// A fixed instant that the other times are offsets from, so no result depends on the real clock.
const PokemonDate T(800'000'000.0);
const PokemonIdentity kBuddy{7, false};
const PokemonIdentity kShiny{7, true};

// The record is built from the UUID source, so uuids must stay declared above p: members are
// initialised in declaration order.
struct Buddy : testing::Test {
    test::SequentialUuidSource uuids;
    PokemonProgress p{uuids};

    void SetUp() override {
        p.adventure.initialized = true;
        test::addCatches(p, kBuddy, 2, T);
        test::addCatches(p, kShiny, 1, T);
    }

    // Returns -1 when no card has the kind, which cannot be mistaken for a card that is present
    // with progress 0.
    qint64 researchProgress(PokemonResearch kind) const {
        for (const PokemonResearchCard& c : p.adventure.research) {
            if (c.kind == kind)
                return c.progress;
        }
        return -1;
    }
};

TEST_F(Buddy, ChoosingNeedsAnOwnedCopyAndStartsTheGiftClockOnce) {
    // Serves twice: as the baseline for the calls that must change nothing, and to put the shiny
    // copy back after the give-away below.
    const PokemonProgress fresh = p;
    // Clearing when no buddy is set succeeds and changes nothing, so it does not start the gift
    // clock either.
    EXPECT_TRUE(p.chooseBuddy(std::nullopt, T));
    EXPECT_EQ(p, fresh);

    // Never caught, or every copy given away: refused, nothing changes.
    EXPECT_FALSE(p.chooseBuddy(PokemonIdentity{25, false}, T));
    // One shiny was caught and one is now sent, so 1 - 1 = 0 copies are left although the catch
    // record still exists.
    p.gifts.sent.append(PokemonGift(p.gifts.playerCode, QStringLiteral("PK-0000-0000-0000-0042"),
                                    kShiny, T, uuids));
    const PokemonProgress noShiny = p;
    EXPECT_FALSE(p.chooseBuddy(kShiny, T));
    EXPECT_EQ(p, noShiny);
    p = fresh;

    ASSERT_TRUE(p.chooseBuddy(kBuddy, T));
    EXPECT_EQ(p.adventure.buddy, kBuddy);
    // The first gift falls due four hours after the first choice: 4 x 3,600 = 14,400 seconds.
    EXPECT_EQ(p.adventure.buddyGiftAt, T.addingSeconds(14'400));
    EXPECT_TRUE(test::passesValidation(p));

    // Later choices and clearing keep the gift time and the per-variant data.
    p.adventure.hearts.insert(kBuddy.id(), 3);
    // A clock restarted here would read T + 19,400; the expected value is still T + 14,400.
    ASSERT_TRUE(p.chooseBuddy(kShiny, T.addingSeconds(5'000)));
    EXPECT_EQ(p.adventure.buddyGiftAt, T.addingSeconds(14'400));
    ASSERT_TRUE(p.chooseBuddy(std::nullopt, T.addingSeconds(6'000)));
    EXPECT_FALSE(p.adventure.buddy);
    EXPECT_EQ(p.adventure.buddyGiftAt, T.addingSeconds(14'400));
    EXPECT_EQ(p.buddyHearts(kBuddy), 3);
    EXPECT_EQ(p.buddyHearts(kShiny), 0);
}

TEST_F(Buddy, FirstChoiceAtATimeThatIsNotFiniteIsRefused) {
    // The gift time it would start could not be saved.
    const PokemonProgress before = p;
    // Infinity plus four hours is still infinity, so the refusal has to come before the buddy is
    // set.
    EXPECT_FALSE(p.chooseBuddy(kBuddy, PokemonDate(std::numeric_limits<double>::infinity())));
    EXPECT_EQ(p, before);
}

TEST_F(Buddy, NamesAreTrimmedAndCutToTwentyFourCharacters) {
    const PokemonProgress before = p;
    EXPECT_FALSE(p.renameBuddy(QStringLiteral("Nobody")));
    EXPECT_EQ(p, before);

    const QString family =
        QString::fromUtf8("👩‍👩‍👧");           // five code points, one character
    const QString accented = QString::fromUtf8("e\u0301"); // e and a combining accent
    struct Case {
        const char* what;
        QString typed;
        QString stored;
    };
    // Trimming comes before cutting. In the first row, cutting first would keep two spaces and 22
    // letters, and trimming would then leave 22 instead of 24. The emoji and accent rows rule out
    // counting UTF-16 units: an accented letter takes two of them, so a cut at 24 units would keep
    // only 12 letters.
    const Case cases[] = {
        {"30 letters inside two spaces", QStringLiteral("  ") + QString(30, u'x') + "  ",
         QString(24, u'x')},
        {"spaces only", QStringLiteral("   "), QString()},
        {"line breaks and tabs around", QStringLiteral("\n\t Mia \r\n"), QStringLiteral("Mia")},
        {"inner spaces stay", QStringLiteral(" Mr  Bubbles "), QStringLiteral("Mr  Bubbles")},
        {"30 emoji sequences", family.repeated(30), family.repeated(24)},
        {"30 accented letters", accented.repeated(30), accented.repeated(24)},
        {"exactly 24", QString(24, u'y'), QString(24, u'y')},
    };
    ASSERT_TRUE(p.chooseBuddy(kBuddy, T));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(p.renameBuddy(c.typed));
        // value() gives an empty string for a missing key, so the spaces-only row holds whether
        // the entry is removed or stored empty.
        EXPECT_EQ(p.adventure.nicknames.value(kBuddy.id()), c.stored);
        EXPECT_LE(nicknameLength(p.adventure.nicknames.value(kBuddy.id())), 24);
        // Whatever renaming keeps, the save check accepts.
        EXPECT_TRUE(test::passesValidation(p));
    }
}

TEST_F(Buddy, PlayAndFeedingHaveTheirOwnCooldowns) {
    p.adventure.berries = 2;
    ASSERT_TRUE(p.chooseBuddy(kBuddy, T));
    struct Step {
        const char* what;
        bool feed;
        double at; // seconds after T
        bool applies;
    };
    // The rows share one record and must run in this order. Play at 0 blocks play until 1,800;
    // feeding at 10 blocks feeding until 3,610, so 3,609 is one second short. The last row is long
    // past the cooldown, but both berries were used at 10 and 3,610.
    const Step steps[] = {
        {"first play", false, 0, true},
        {"play again after 1,799 s", false, 1'799, false},
        {"feeding is not held back by play", true, 10, true},
        {"play after 1,800 s", false, 1'800, true},
        {"feed again after 3,599 s", true, 3'609, false},
        {"feed after 3,600 s", true, 3'610, true},
        {"feed with no berry left", true, 20'000, false},
    };
    qint64 hearts = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const PokemonDate now = T.addingSeconds(s.at);
        // The query and the action must agree at the same instant, since a caller may use the
        // first to decide whether to offer the second.
        EXPECT_EQ(p.canInteractWithBuddy(s.feed, now), s.applies);
        const PokemonProgress before = p;
        ASSERT_EQ(p.interactWithBuddy(s.feed, now), s.applies);
        if (!s.applies) {
            EXPECT_EQ(p, before);
            continue;
        }
        // Feeding is worth three hearts and play one, so the four accepted steps add up to 1 + 3 +
        // 1 + 3 = 8.
        hearts += s.feed ? 3 : 1;
        EXPECT_EQ(p.buddyHearts(kBuddy), hearts);
        EXPECT_EQ(p.adventure.berries, before.adventure.berries - (s.feed ? 1 : 0));
        EXPECT_EQ((s.feed ? p.adventure.lastFed : p.adventure.lastPlayed).value(kBuddy.id()), now);
        EXPECT_TRUE(test::passesValidation(p));
    }
    EXPECT_EQ(hearts, 8);
    // Four interactions were accepted but the card reads 3: its progress stops there.
    EXPECT_EQ(researchProgress(PokemonResearch::friendship), 3);
}

TEST_F(Buddy, InteractionAdvancesTheBuddyGoalAndNeedsABuddy) {
    // With a berry in hand, the missing buddy is the reason left for refusing to feed.
    p.adventure.berries = 1;
    p.goals.tasks = {PokemonGoalTask{PokemonGoalKind::buddy, PokemonTerrain::all, 1, 0, false}};
    const PokemonProgress before = p;
    EXPECT_FALSE(p.canInteractWithBuddy(false, T));
    EXPECT_FALSE(p.interactWithBuddy(true, T));
    EXPECT_EQ(p, before);
    ASSERT_TRUE(p.chooseBuddy(kShiny, T));
    ASSERT_TRUE(p.interactWithBuddy(true, T));
    EXPECT_EQ(p.goals.tasks[0].progress, 1);
    EXPECT_EQ(p.buddyHearts(kShiny), 3);
    EXPECT_EQ(researchProgress(PokemonResearch::friendship), 1);
}

TEST_F(Buddy, GiftGoesByHearts) {
    struct Case {
        std::optional<qint64> hearts;
        bool applies;
        qint64 great, ultra;
    };
    // The rows sit on both sides of each threshold: below 5 hearts there is no gift, from 5 one
    // great ball, from 30 three, and from 100 an ultra ball on top. A missing hearts entry counts
    // as too few.
    const Case cases[] = {
        {std::nullopt, false, 0, 0},
        {4, false, 0, 0},
        {5, true, 1, 0},
        {29, true, 1, 0},
        {30, true, 3, 0},
        {99, true, 3, 0},
        {100, true, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts.value_or(-1));
        // A new record for each row keeps balls and berries of one claim out of the next row's
        // totals.
        p = PokemonProgress(uuids);
        test::addCatches(p, kBuddy, 1, T);
        ASSERT_TRUE(p.chooseBuddy(kBuddy, T));
        if (c.hearts)
            p.adventure.hearts.insert(kBuddy.id(), *c.hearts);
        const PokemonDate due = *p.adventure.buddyGiftAt;
        const PokemonProgress before = p;
        ASSERT_EQ(p.claimBuddyGift(due), c.applies);
        if (!c.applies) {
            EXPECT_EQ(p, before);
            continue;
        }
        EXPECT_EQ(p.quantity(PokemonBall::great), c.great);
        EXPECT_EQ(p.quantity(PokemonBall::ultra), c.ultra);
        EXPECT_EQ(p.adventure.rewardBalls.value(QStringLiteral("great")), c.great);
        EXPECT_EQ(p.adventure.berries, 2);
        EXPECT_EQ(p.adventure.buddyGiftAt, due.addingSeconds(14'400));
        EXPECT_TRUE(test::passesValidation(p));
    }
}

TEST_F(Buddy, GiftIsDueFromItsTimeAndCountsFromTheClaim) {
    ASSERT_TRUE(p.chooseBuddy(kBuddy, T));
    p.adventure.hearts.insert(kBuddy.id(), 5);
    const PokemonDate due = T.addingSeconds(14'400);
    // The early claim runs on a copy, which leaves p untouched for the late claim.
    PokemonProgress early = p;
    EXPECT_FALSE(early.claimBuddyGift(due.addingSeconds(-1)));
    EXPECT_EQ(early, p);
    // Claimed late: the next one is 4 hours after the claim, not after the due time.
    ASSERT_TRUE(p.claimBuddyGift(due.addingSeconds(1'000)));
    // The claim at due + 1,000 moved the gift time to due + 1,000 + 14,400 = due + 15,400, so a
    // second claim one second later is refused.
    EXPECT_FALSE(p.claimBuddyGift(due.addingSeconds(1'001)));
    EXPECT_EQ(p.adventure.buddyGiftAt, due.addingSeconds(15'400));
    // No buddy: no gift, whatever the time.
    ASSERT_TRUE(p.chooseBuddy(std::nullopt, T));
    // This is well past due + 15,400 and the hearts are still enough, so only the missing buddy
    // stands in the way.
    EXPECT_FALSE(p.claimBuddyGift(due.addingSeconds(100'000)));
}

} // namespace
