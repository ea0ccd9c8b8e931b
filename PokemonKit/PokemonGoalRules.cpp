// Goal tasks, berries and buddy milestones. The daily journal's rules live with the catch
// record in PokemonCollection.cpp, because recording a catch writes the journal first.
#include "PokemonKit/PokemonGoalRules.h"

#include "PokemonKit/PokemonAlbumRules.h"
#include "PokemonKit/PokemonProgress.h"

#include <algorithm>

namespace nimbrel {

std::optional<qint64> goalTarget(PokemonGoalKind kind) {
    switch (kind) {
    case PokemonGoalKind::catches:
    case PokemonGoalKind::terrain:
        return 3;
    case PokemonGoalKind::hatch:
    case PokemonGoalKind::trip:
    case PokemonGoalKind::buddy:
        return 1;
    case PokemonGoalKind::focus:
        break;
    }
    return std::nullopt;
}

QList<PokemonBuddyRank> buddyMilestones() {
    return {PokemonBuddyRank::good, PokemonBuddyRank::great, PokemonBuddyRank::best};
}

// Goes from the highest threshold down and returns the first one reached: 42 hearts miss 100 but
// reach 30, so the rank is great. This relies on the rank table being in ascending order before it
// is reversed.
PokemonBuddyRank buddyRankForHearts(qint64 hearts) {
    QList<PokemonBuddyRank> ranks = allCases<PokemonBuddyRank>();
    std::reverse(ranks.begin(), ranks.end());
    for (PokemonBuddyRank rank : ranks) {
        if (hearts >= rawValue(rank))
            return rank;
    }
    return PokemonBuddyRank::new_;
}

namespace {
// A kind without a target would get 0 and count as complete at once, so pass only kinds for which
// goalTarget has a number.
PokemonGoalTask newTask(PokemonGoalKind kind, PokemonTerrain terrain) {
    return PokemonGoalTask{kind, terrain, goalTarget(kind).value_or(0), 0, false};
}
} // namespace

// Replaces the tasks only when every one has been claimed; an empty list passes too, which is how
// a new save gets its first set. Returns true only when new tasks were written.
bool PokemonProgress::prepareGoals(const PokemonCatalog& catalog) {
    if (std::any_of(goals.tasks.begin(), goals.tasks.end(),
                    [](const PokemonGoalTask& t) { return !t.claimed; }))
        return false;
    // The pool "for no terrain filter" is read as the pool of the record's own terrain: that
    // is the pool the terrain task's catches come from when the player follows no album.
    if (encounterPool(catalog).isEmpty())
        return false;

    // Without a tracked album, or without a suggestion for it, the terrain task falls back to the
    // record's own terrain.
    std::optional<PokemonTerrain> taskTerrain;
    if (goals.trackedAlbum)
        taskTerrain = suggestedTerrain(*goals.trackedAlbum, catalog);

    // At most one of these is offered, in this order of preference: with both an egg and a buddy,
    // the hatch task wins.
    std::optional<PokemonGoalKind> third;
    if (!adventure.eggs.isEmpty())
        third = PokemonGoalKind::hatch;
    else if (adventure.buddy)
        third = PokemonGoalKind::buddy;
    else if (adventure.expedition)
        third = PokemonGoalKind::trip;

    // On every terrain at once, a terrain task would be the catches task a second time: the
    // goal is offered once.
    QList<PokemonGoalTask> tasks;
    if (const PokemonTerrain chosen = taskTerrain.value_or(terrain); chosen != PokemonTerrain::all)
        tasks.append(newTask(PokemonGoalKind::terrain, chosen));
    tasks.append(newTask(PokemonGoalKind::catches, PokemonTerrain::all));
    if (third)
        tasks.append(newTask(*third, PokemonTerrain::all));
    // The new list holds one to three tasks, each of a different kind, and claimGoal and the
    // task's id depend on the kinds being distinct.
    goals.tasks = tasks;
    return true;
}

// Pays for a task once, and only when its progress has reached the target.
bool PokemonProgress::claimGoal(PokemonGoalKind kind) {
    // Refused even if an old save still holds a finished task of this kind.
    if (kind == PokemonGoalKind::focus)
        return false;
    auto task = std::find_if(goals.tasks.begin(), goals.tasks.end(),
                             [&](const PokemonGoalTask& t) { return t.kind == kind; });
    if (task == goals.tasks.end() || task->progress < task->target || task->claimed)
        return false;
    // The iterator points into the saved list, so this marks the stored task and a second claim is
    // turned away above.
    task->claimed = true;
    grantBalls(PokemonBall::great, goalRules::kTaskGreatBalls);
    adventure.berries += goalRules::kTaskAdventureBerries;
    goals.berries[rawValue(PokemonBerry::razz)] += goalRules::kTaskEachBerry;
    goals.berries[rawValue(PokemonBerry::pinap)] += goalRules::kTaskEachBerry;
    return true;
}

// Adds one step to each unclaimed task of the kind. The species matters only to terrain tasks,
// which do not advance without one; claimExpedition passes none for its trip.
void PokemonProgress::advanceGoal(PokemonGoalKind kind, const PokemonSpecies* species) {
    for (PokemonGoalTask& task : goals.tasks) {
        if (task.kind != kind || task.claimed)
            continue;
        if (kind == PokemonGoalKind::terrain && (!species || !matches(task.terrain, *species)))
            continue;
        // Progress stops at the target, so a fourth catch leaves a 3-step task at 3.
        task.progress = std::min(task.progress + 1, task.target);
    }
}

qint64 PokemonProgress::berryCount(PokemonBerry berry) const {
    return goals.berries.value(rawValue(berry), 0);
}

bool PokemonProgress::consumeBerry(PokemonBerry berry) {
    // Looked up with find because operator[] would add an entry of 0 to the save for a berry the
    // player never had.
    const auto entry = goals.berries.find(rawValue(berry));
    if (entry == goals.berries.end() || *entry <= 0)
        return false;
    *entry -= 1;
    return true;
}

// A variant with no hearts entry counts as 0 hearts and so has the lowest rank.
PokemonBuddyRank PokemonProgress::buddyRank(const PokemonIdentity& pokemon) const {
    return buddyRankForHearts(adventure.hearts.value(pokemon.id(), 0));
}

// Gives the lowest milestone that is reached but not yet paid. At 35 hearts with nothing paid that
// is good; once 5 is in the paid set it is great, and after that nothing.
std::optional<PokemonBuddyRank>
PokemonProgress::nextBuddyReward(const PokemonIdentity& pokemon) const {
    const QString key = pokemon.id();
    const auto hearts = adventure.hearts.find(key);
    if (hearts == adventure.hearts.end())
        return std::nullopt;
    const std::set<qint64> paid = goals.buddyRewards.value(key);
    for (PokemonBuddyRank rank : buddyMilestones()) {
        if (*hearts >= rawValue(rank) && !paid.contains(rawValue(rank)))
            return rank;
    }
    return std::nullopt;
}

// Pays one milestone per call and only for the current buddy, so a buddy that has passed several
// needs several claims.
bool PokemonProgress::claimBuddyMilestone() {
    if (!adventure.buddy)
        return false;
    const std::optional<PokemonBuddyRank> milestone = nextBuddyReward(*adventure.buddy);
    if (!milestone)
        return false;
    // Storing the threshold makes nextBuddyReward move on to the next rank. The subscript creates
    // the set at a variant's first milestone.
    goals.buddyRewards[adventure.buddy->id()].insert(rawValue(*milestone));
    if (*milestone == PokemonBuddyRank::best)
        grantBalls(PokemonBall::ultra, goalRules::kMilestoneUltraBalls);
    else
        grantBalls(PokemonBall::great, goalRules::kMilestoneGreatBalls);
    goals.berries[rawValue(PokemonBerry::pinap)] += goalRules::kMilestonePinap;
    return true;
}

} // namespace nimbrel
