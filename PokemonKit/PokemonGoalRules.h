#pragma once

#include "PokemonKit/PokemonGoals.h"

#include <QList>

#include <optional>

namespace nimbrel {

// Goal tasks, berries, buddy milestones and the daily journal. The rules are members of
// PokemonProgress (prepareGoals, claimGoal, advanceGoal, berryCount, consumeBerry, buddyRank,
// nextBuddyReward, claimBuddyMilestone; the journal's todaySummary, updateToday and
// recordDailyCatch); this header holds the tables they share with the goals' save check.

// How many steps a task of the kind needs: 3 for catches and terrain, 1 for hatch, trip and
// buddy; nothing for focus, which no rule makes any more.
std::optional<qint64> goalTarget(PokemonGoalKind kind);

// The ranks that pay a one-time milestone reward, lowest first: good, great, best.
QList<PokemonBuddyRank> buddyMilestones();

// The highest rank whose hearts threshold `hearts` reaches; new below 5 (and for negatives).
PokemonBuddyRank buddyRankForHearts(qint64 hearts);

namespace goalRules {
// What claiming a complete task gives.
inline constexpr qint64 kTaskGreatBalls = 2;
inline constexpr qint64 kTaskAdventureBerries = 1;
inline constexpr qint64 kTaskEachBerry = 1; // one razz and one pinap
// What a buddy milestone gives: 3 ultra balls at best, 2 great balls below; 2 pinap always.
inline constexpr qint64 kMilestoneUltraBalls = 3;
inline constexpr qint64 kMilestoneGreatBalls = 2;
inline constexpr qint64 kMilestonePinap = 2;
} // namespace goalRules

} // namespace nimbrel
