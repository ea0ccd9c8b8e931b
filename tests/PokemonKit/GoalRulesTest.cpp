/*
 * Checks how a progress record deals out goal tasks, advances them and pays for them, along with
 * the berry and buddy rewards tied to the same record. Tests write the record's goals, terrain and
 * adventure fields directly, call one rule on it, then read the fields back. The order of calls
 * matters: a new set of tasks is refused while an unclaimed one remains, so tests that prepare
 * twice first claim or clear the old set.
 */
#include "PokemonKit/PokemonGoalRules.h"
#include "PokemonKit/PokemonProgress.h"

#include "tests/PokemonKit/support/PokemonFixtures.h"
#include "tests/PokemonKit/support/PokemonRuleChecks.h"
#include "tests/PokemonKit/support/PokemonTestDoubles.h"
#include "tests/PokemonKit/support/PokemonTestPrinters.h"

#include <gtest/gtest.h>

using namespace nimbrel;

namespace {

using Kind = PokemonGoalKind;

// The UUID source stands before the record because members are built in order of declaration and
// the record takes the source in its constructor.
struct GoalRules : testing::Test {
    test::SequentialUuidSource uuids;
    PokemonProgress p{uuids};
    const PokemonCatalog& catalog = test::speciesFixture();

    // Takes the terrain last, unlike the struct itself, so that most tasks can leave it out and
    // mean every terrain.
    static PokemonGoalTask task(Kind kind, qint64 target, qint64 progress, bool claimed = false,
                                PokemonTerrain terrain = PokemonTerrain::all) {
        return PokemonGoalTask{kind, terrain, target, progress, claimed};
    }
    // Reduces the tasks to their kinds, in order, for tests where targets and progress don't
    // matter.
    QList<Kind> kinds() const {
        QList<Kind> out;
        for (const PokemonGoalTask& t : p.goals.tasks)
            out.append(t.kind);
        return out;
    }
};

TEST_F(GoalRules, NewTasksOnlyOnceEveryTaskIsClaimed) {
    // One claimed task isn't enough: the second, at 1 of 3 and unclaimed, blocks a new set.
    p.goals.tasks = {task(Kind::terrain, 3, 3, true), task(Kind::catches, 3, 1)};
    test::expectRefused(p, [&](PokemonProgress& q) { return q.prepareGoals(catalog); });

    // Now both are claimed. The terrain is set before the call because preparation reads it for
    // the first task.
    p.goals.tasks[1] = task(Kind::catches, 3, 3, true);
    p.terrain = PokemonTerrain::cave;
    ASSERT_TRUE(p.prepareGoals(catalog));
    // Comparing the whole list shows that the claimed tasks are replaced rather than added to, and
    // that progress restarts at 0.
    EXPECT_EQ(p.goals.tasks,
              (QList<PokemonGoalTask>{task(Kind::terrain, 3, 0, false, PokemonTerrain::cave),
                                      task(Kind::catches, 3, 0)}));
    EXPECT_TRUE(test::passesValidation(p));
    // The fresh tasks are unclaimed, so a second call refuses.
    test::expectRefused(p, [&](PokemonProgress& q) { return q.prepareGoals(catalog); });
}

TEST_F(GoalRules, NoTasksWithoutSpeciesOnTheRecordsOwnTerrain) {
    // An empty catalogue gives nothing to catch, so not even the general catch task is offered.
    test::expectRefused(p, [](PokemonProgress& q) { return q.prepareGoals({}); });

    // The record's terrain, not "all", decides: a catalogue without water species gives no
    // tasks while the record hunts on water, even though other terrains have species.
    const PokemonCatalog dry{test::makeSpecies(4, {QStringLiteral("fire")}, 45)};
    p.terrain = PokemonTerrain::water;
    test::expectRefused(p, [&](PokemonProgress& q) { return q.prepareGoals(dry); });
    // The one fire species counts for the volcano, so the catalogue that was refused a moment ago
    // now yields tasks.
    p.terrain = PokemonTerrain::volcano;
    EXPECT_TRUE(p.prepareGoals(dry));
}

TEST_F(GoalRules, ThirdTaskComesFromTheAdventure) {
    // At most one adventure task joins the two catch tasks, by a fixed precedence: the row with
    // all three set gives hatch, and the row with buddy and trip gives buddy. Trip comes up only
    // when nothing else applies.
    const struct {
        bool egg, buddy, trip;
        QList<Kind> kinds;
    } cases[] = {
        {false, false, false, {Kind::terrain, Kind::catches}},
        {true, true, true, {Kind::terrain, Kind::catches, Kind::hatch}},
        {false, true, true, {Kind::terrain, Kind::catches, Kind::buddy}},
        {false, false, true, {Kind::terrain, Kind::catches, Kind::trip}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.egg << c.buddy << c.trip);
        // Each row needs a new record, since the unclaimed tasks of the row before would make the
        // next preparation refuse.
        p = PokemonProgress(uuids);
        // A single terrain keeps the terrain task in the list. On all terrains it drops out, and
        // the adventure task would no longer be at index 2.
        p.terrain = PokemonTerrain::cave;
        if (c.egg)
            p.adventure.eggs = {PokemonEgg({1, false}, 5, uuids)};
        if (c.buddy)
            p.adventure.buddy = PokemonIdentity{7, false};
        if (c.trip)
            p.adventure.expedition = PokemonExpedition{};
        ASSERT_TRUE(p.prepareGoals(catalog));
        EXPECT_EQ(kinds(), c.kinds);
        // The first row has just two tasks, so index 2 may be read only in the others. Adventure
        // tasks ask for 1, not the 3 of the catch tasks.
        if (c.kinds.size() == 3) {
            EXPECT_EQ(p.goals.tasks[2], task(c.kinds[2], 1, 0));
        }
    }
}

// Hunting on every terrain, "catch 3 on this terrain" is "catch any 3": offered once.
TEST_F(GoalRules, OnEveryTerrainAtOnceTheCatchGoalIsOfferedOnce) {
    p.terrain = PokemonTerrain::all;
    ASSERT_TRUE(p.prepareGoals(catalog));
    EXPECT_EQ(kinds(), QList<Kind>{Kind::catches});
    EXPECT_TRUE(test::passesValidation(p));
}

TEST_F(GoalRules, TerrainTaskFollowsTheTrackedAlbumWhileItHasMissingSpecies) {
    p.terrain = PokemonTerrain::cave;
    ASSERT_TRUE(p.prepareGoals(catalog));
    EXPECT_EQ(p.goals.tasks[0].terrain, PokemonTerrain::cave);

    // The fixture holds two ocean species, 7 and 129.
    p.goals.tasks.clear();
    // With neither 7 nor 129 caught, the tracked album has gaps and takes precedence over the cave
    // the record hunts in.
    p.goals.trackedAlbum = PokemonAlbum::ocean;
    ASSERT_TRUE(p.prepareGoals(catalog));
    EXPECT_EQ(p.goals.tasks[0].terrain, PokemonTerrain::water);

    p.goals.tasks.clear();
    // A shiny 7 and a plain 129 complete the album between them, so either variant fills a
    // species' place. With no gap left, the task goes back to the record's own terrain.
    test::addCatches(p, {7, true}, 1);
    test::addCatches(p, {129, false}, 1);
    ASSERT_TRUE(p.prepareGoals(catalog));
    EXPECT_EQ(p.goals.tasks[0].terrain, PokemonTerrain::cave);
}

TEST_F(GoalRules, ClaimingACompleteTaskPaysOnce) {
    // Focus tasks survive only in old saves; even a complete one pays nothing.
    p.goals.tasks = {task(Kind::focus, 2, 2)};
    test::expectRefused(p, [](PokemonProgress& q) { return q.claimGoal(Kind::focus); });

    p.goals.tasks = {task(Kind::terrain, 3, 2), task(Kind::catches, 3, 3)};
    // Two refusals for different reasons: the terrain task stands at 2 of 3, and there is no hatch
    // task in the list at all.
    test::expectRefused(p, [](PokemonProgress& q) { return q.claimGoal(Kind::terrain); });
    test::expectRefused(p, [](PokemonProgress& q) { return q.claimGoal(Kind::hatch); });

    // Starting razz at 4 and leaving pinap without an entry covers both ways of paying: 4 becomes
    // 5, and a missing entry becomes 1.
    p.goals.berries.insert(QStringLiteral("razz"), 4);
    ASSERT_TRUE(p.claimGoal(Kind::catches));
    EXPECT_TRUE(p.goals.tasks[1].claimed);
    EXPECT_EQ(p.quantity(PokemonBall::great), 2);
    // The two balls show up twice, in the stock and in the adventure's tally of reward balls, so a
    // payout has to update both.
    EXPECT_EQ(p.adventure.rewardBalls.value(QStringLiteral("great")), 2);
    EXPECT_EQ(p.adventure.berries, 1);
    EXPECT_EQ(p.berryCount(PokemonBerry::razz), 5);
    EXPECT_EQ(p.berryCount(PokemonBerry::pinap), 1);
    EXPECT_TRUE(test::passesValidation(p));
    // Progress is still 3 of 3, so the claimed flag alone stops a second payout.
    test::expectRefused(p, [](PokemonProgress& q) { return q.claimGoal(Kind::catches); });
}

TEST_F(GoalRules, AdvancingCountsUnclaimedTasksUpToTheirTarget) {
    const PokemonSpecies& water = test::speciesById(7);
    const PokemonSpecies& fire = test::speciesById(4);
    p.goals.tasks = {task(Kind::catches, 3, 2), task(Kind::trip, 1, 1, true),
                     task(Kind::terrain, 3, 0, false, PokemonTerrain::water)};

    // The first call takes 2 to 3 and the second changes nothing, as progress stops at the target.
    p.advanceGoal(Kind::catches);
    p.advanceGoal(Kind::catches);
    EXPECT_EQ(p.goals.tasks[0].progress, 3);

    p.advanceGoal(Kind::terrain);        // no species: nothing
    p.advanceGoal(Kind::terrain, &fire); // does not match water
    EXPECT_EQ(p.goals.tasks[2].progress, 0);
    p.advanceGoal(Kind::terrain, &water);
    EXPECT_EQ(p.goals.tasks[2].progress, 1);

    // A terrain task on "all" counts every caught species; claimed tasks never move.
    p.goals.tasks[2] = task(Kind::terrain, 3, 0);
    p.advanceGoal(Kind::terrain, &fire);
    EXPECT_EQ(p.goals.tasks[2].progress, 1);
    // The task is put below its target of 1 so that only the claimed flag can hold it back. At 1
    // of 1 the cap would hide a missing check.
    p.goals.tasks[1].progress = 0;
    p.advanceGoal(Kind::trip);
    EXPECT_EQ(p.goals.tasks[1].progress, 0);
}

TEST_F(GoalRules, BerriesAreSpentOneAtATime) {
    EXPECT_EQ(p.berryCount(PokemonBerry::pinap), 0);
    test::expectRefused(p, [](PokemonProgress& q) { return q.consumeBerry(PokemonBerry::pinap); });
    // A stored count of 0 is refused just like a missing entry, so spending can't drive a count
    // below zero.
    p.goals.berries.insert(QStringLiteral("pinap"), 0);
    test::expectRefused(p, [](PokemonProgress& q) { return q.consumeBerry(PokemonBerry::pinap); });
    p.goals.berries.insert(QStringLiteral("razz"), 1);
    EXPECT_TRUE(p.consumeBerry(PokemonBerry::razz));
    EXPECT_EQ(p.berryCount(PokemonBerry::razz), 0);
    test::expectRefused(p, [](PokemonProgress& q) { return q.consumeBerry(PokemonBerry::razz); });
}

TEST_F(GoalRules, BuddyRankFollowsHearts) {
    const PokemonIdentity buddy{25, false};
    EXPECT_EQ(p.buddyRank(buddy), PokemonBuddyRank::new_);
    // Ranks begin exactly at 5, 30 and 100 hearts. Each limit is tried on both sides, such as 29
    // for good and 30 for great, and a negative count still reads as the lowest rank.
    const struct {
        qint64 hearts;
        PokemonBuddyRank rank;
    } cases[] = {{-3, PokemonBuddyRank::new_},  {4, PokemonBuddyRank::new_},
                 {5, PokemonBuddyRank::good},   {29, PokemonBuddyRank::good},
                 {30, PokemonBuddyRank::great}, {99, PokemonBuddyRank::great},
                 {100, PokemonBuddyRank::best}, {5000, PokemonBuddyRank::best}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hearts);
        p.adventure.hearts.insert(buddy.id(), c.hearts);
        EXPECT_EQ(p.buddyRank(buddy), c.rank);
        EXPECT_EQ(p.buddyRank({25, true}), PokemonBuddyRank::new_); // hearts are per variant
    }
}

TEST_F(GoalRules, BuddyMilestonesPayOncePerRankFromTheLowest) {
    const PokemonIdentity buddy{7, true};
    test::expectRefused(p, [](PokemonProgress& q) { return q.claimBuddyMilestone(); }); // no buddy

    test::addCatches(p, buddy, 1);
    p.adventure.buddy = buddy;
    EXPECT_FALSE(p.nextBuddyReward(buddy)); // no hearts entry
    p.adventure.hearts.insert(buddy.id(), 120);
    // Paid milestones are kept per variant as the heart thresholds themselves, so {5} means good
    // has been paid. At 120 hearts both 30 and 100 are open, and the lower one comes first.
    p.goals.buddyRewards.insert(buddy.id(), {5});
    EXPECT_EQ(p.nextBuddyReward(buddy), PokemonBuddyRank::great);

    // Each claim settles one milestone: this one pays 2 great balls and 2 pinap berries, the next
    // 3 ultra balls and 2 more berries, which makes 4.
    ASSERT_TRUE(p.claimBuddyMilestone());
    EXPECT_EQ(p.quantity(PokemonBall::great), 2);
    EXPECT_EQ(p.berryCount(PokemonBerry::pinap), 2);
    EXPECT_EQ(p.nextBuddyReward(buddy), PokemonBuddyRank::best);

    ASSERT_TRUE(p.claimBuddyMilestone());
    EXPECT_EQ(p.quantity(PokemonBall::ultra), 3);
    EXPECT_EQ(p.adventure.rewardBalls.value(QStringLiteral("ultra")), 3);
    EXPECT_EQ(p.quantity(PokemonBall::great), 2);
    EXPECT_EQ(p.berryCount(PokemonBerry::pinap), 4);
    EXPECT_EQ(p.goals.buddyRewards.value(buddy.id()), (std::set<qint64>{5, 30, 100}));
    // All three thresholds are recorded, so nothing is due although the hearts remain at 120.
    EXPECT_FALSE(p.nextBuddyReward(buddy));
    EXPECT_TRUE(test::passesValidation(p));
    test::expectRefused(p, [](PokemonProgress& q) { return q.claimBuddyMilestone(); });

    // Another variant's milestones are its own.
    p.adventure.hearts.insert(QStringLiteral("7"), 5);
    // The plain 7 has 5 hearts and no paid thresholds, so good is due even though the shiny one
    // has been paid in full.
    EXPECT_EQ(p.nextBuddyReward({7, false}), PokemonBuddyRank::good);
}

} // namespace
