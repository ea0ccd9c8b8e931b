/*
 * Connects the research page to the store by way of the journey model, with one model for the
 * journal and one for goals and legends. Reads build fresh rows from the current progress on each
 * call. Actions check the number they are given and then pass the store a function that changes
 * the progress, or call the store's own method for encounters and for ending a round. Without a
 * journey or a store, reads give empty rows and actions do nothing.
 */
#include "app/Pokemon/Journey/PokemonJourneyResearchModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/Journey/PokemonJourneyResearchLogic.h"

namespace nimbrel {

namespace {

// Views pass plain integers, so the number is matched against the known cases instead of being
// cast; an unknown one yields nothing and the caller stops.
template <typename E> std::optional<E> enumFrom(int raw) {
    for (const E value : allCases<E>())
        if (int(value) == raw)
            return value;
    return std::nullopt;
}

} // namespace

// --- Journal -------------------------------------------------------------------------------

PokemonJourneyResearchModel::PokemonJourneyResearchModel(QObject* parent) : QObject(parent) {}

void PokemonJourneyResearchModel::setJourney(PokemonJourneyModel* journey) {
    followJourney(this, m_journey, journey);
}

// Looked up on each call and not kept, so a store swapped inside the journey model is picked up at
// once.
PokemonStore* PokemonJourneyResearchModel::store() const {
    return m_journey ? m_journey->store() : nullptr;
}

PokemonResearchPane::Journal PokemonJourneyResearchModel::journal() const {
    PokemonStore* s = store();
    PokemonResearchPane::Journal out =
        s ? PokemonResearchPane::journal(s->progress().adventure, s->encounter().has_value())
          : PokemonResearchPane::Journal{};
    out.legendGroup = PokemonResearchPane::legendGroupTitle();
    out.researchGroup = PokemonResearchPane::researchGroupTitle();
    return out;
}

void PokemonJourneyResearchModel::claim(int kind) {
    const auto research = enumFrom<PokemonResearch>(kind);
    if (!research)
        return;
    // The function captures a local by reference, so it may only run before play() returns.
    // Whether the card can be claimed is left to claimResearch().
    if (PokemonStore* s = store())
        s->play([&](PokemonProgress& p) { return p.claimResearch(*research); });
}

void PokemonJourneyResearchModel::beginSpecialEncounter() {
    if (PokemonStore* s = store())
        s->beginResearchEncounter();
}

void PokemonJourneyResearchModel::finishRound() {
    if (PokemonStore* s = store())
        s->finishResearchRound();
}

// --- Goal tasks and legend trails ----------------------------------------------------------

PokemonJourneyGoalsModel::PokemonJourneyGoalsModel(QObject* parent) : QObject(parent) {}

void PokemonJourneyGoalsModel::setJourney(PokemonJourneyModel* journey) {
    followJourney(this, m_journey, journey);
}

PokemonStore* PokemonJourneyGoalsModel::store() const {
    return m_journey ? m_journey->store() : nullptr;
}

// Returns the first task of that kind as a pointer into the store's own progress. It must not be
// kept across a change to the tasks, which can move or remove the entry.
const PokemonGoalTask* PokemonJourneyGoalsModel::task(int kind) const {
    PokemonStore* s = store();
    if (!s)
        return nullptr;
    for (const PokemonGoalTask& t : s->progress().goals.tasks)
        if (int(t.kind) == kind)
            return &t;
    return nullptr;
}

PokemonGoalPane::Tasks PokemonJourneyGoalsModel::tasks() const {
    PokemonGoalPane::Tasks out;
    out.heading = PokemonGoalPane::heading();
    out.note = PokemonGoalPane::rewardNote();
    out.newTasksTitle = PokemonGoalPane::newTasksTitle();
    PokemonStore* s = store();
    // Rows and the new-tasks flag come from this one list, so they cannot disagree. Copying a
    // QList shares its data and is cheap.
    const QList<PokemonGoalTask> list = s ? s->progress().goals.tasks : QList<PokemonGoalTask>{};
    for (const PokemonGoalTask& t : list)
        out.rows.append(PokemonGoalPane::taskRow(t));
    // The store is tested first because an empty list counts as fully claimed, which would offer
    // new tasks with no store to make them.
    out.showNewTasks = s && PokemonGoalPane::offersNewTasks(list);
    return out;
}

void PokemonJourneyGoalsModel::pressTitle(int kind) {
    const PokemonGoalTask* t = task(kind);
    // The title is a shortcut only while the task still needs doing.
    if (!t || t->progress >= t->target)
        return;
    // The action holds its own values, so the task pointer is no longer needed when the progress
    // changes below.
    const PokemonGoalPane::TitleAction action = PokemonGoalPane::titleAction(*t);
    if (action.page) {
        // The journey needs no check here: the task was found through it, so it exists.
        m_journey->setPage(*action.page);
    } else if (action.terrain) {
        PokemonStore* s = store();
        const PokemonTerrain terrain = *action.terrain;
        if (s)
            s->play([&](PokemonProgress& p) { return p.selectTerrain(terrain, s->catalog()); });
    }
}

void PokemonJourneyGoalsModel::claim(int kind) {
    const auto goal = enumFrom<PokemonGoalKind>(kind);
    if (!goal)
        return;
    if (PokemonStore* s = store())
        s->play([&](PokemonProgress& p) { return p.claimGoal(*goal); });
}

// Does not test whether old tasks are still unclaimed; showNewTasks is what tells the view when to
// offer this.
void PokemonJourneyGoalsModel::requestNewTasks() {
    if (PokemonStore* s = store())
        s->play([&](PokemonProgress& p) { return p.prepareGoals(s->catalog()); });
}

QList<PokemonGoalPane::LegendRow> PokemonJourneyGoalsModel::legends() const {
    QList<PokemonGoalPane::LegendRow> out;
    PokemonStore* s = store();
    if (!s)
        return out;
    // Every legend gets a row, including one the catalogue lacks, which legendRow() then gives a
    // generic name.
    for (const PokemonLegend legend : allCases<PokemonLegend>())
        out.append(PokemonGoalPane::legendRow(s->progress(), s->catalog(), legend,
                                              s->species(qint64(legend)),
                                              s->encounter().has_value()));
    return out;
}

void PokemonJourneyGoalsModel::pressLegend(int speciesID) {
    const auto legend = enumFrom<PokemonLegend>(speciesID);
    PokemonStore* s = store();
    if (!legend || !s)
        return;
    // The same limit as encounterStage in legendRow(): at stage 2 a press tries to advance the
    // trail, at stage 3 it starts the encounter and leaves the trail step alone.
    if (s->progress().trail(*legend).stage > 2) {
        s->beginLegendEncounter(*legend);
        return;
    }
    s->play([&](PokemonProgress& p) { return p.advanceTrail(*legend, s->catalog()); });
}

} // namespace nimbrel
