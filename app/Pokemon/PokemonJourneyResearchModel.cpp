/*
 * Turns the store's record into maps that QML can bind to, and turns button presses back into
 * store actions. Reads go from the journey to its store and then through the row builders of
 * PokemonResearchPane and PokemonGoalPane, whose plain structs are copied key by key into
 * QVariantMaps. Presses arrive as integers, are matched to an enum case or a current task, and
 * then act through play(), one of the store's own methods or the journey's page. Neither class
 * keeps rows of its own, only a pointer to the journey, so setJourney() must supply one with a
 * store before an action has any effect.
 */
#include "app/Pokemon/PokemonJourneyResearchModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Pokemon/PokemonJourneyResearchLogic.h"

namespace nimbrel {

namespace {

// Finds the enum case by comparing the integer with the listed cases. A plain cast would accept
// any number from QML and pass on a value that is no case; here such a number becomes nullopt and
// the caller stops.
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

// Null when no journey is set, when the journey has been destroyed (the QPointer then clears
// itself) or when the journey has no store. Callers therefore test the result on each use and do
// not keep it.
PokemonStore* PokemonJourneyResearchModel::store() const {
    return m_journey ? m_journey->store() : nullptr;
}

QVariantMap PokemonJourneyResearchModel::journal() const {
    QVariantMap out{{QStringLiteral("legendGroup"), PokemonResearchPane::legendGroupTitle()},
                    {QStringLiteral("researchGroup"), PokemonResearchPane::researchGroupTitle()}};
    // Without a store the map holds just the two group titles; the other keys are absent and read
    // as undefined in QML.
    PokemonStore* s = store();
    if (!s)
        return out;
    const auto j =
        PokemonResearchPane::journal(s->progress().adventure, s->encounter().has_value());
    // Each card carries its kind as an integer because claim() takes that same integer back.
    QVariantList cards;
    for (const PokemonResearchPane::CardRow& row : j.cards)
        cards.append(QVariantMap{{QStringLiteral("kind"), int(row.kind)},
                                 {QStringLiteral("title"), row.title},
                                 {QStringLiteral("symbol"), row.symbol},
                                 {QStringLiteral("symbolColor"), row.symbolColor},
                                 {QStringLiteral("fraction"), row.fraction},
                                 {QStringLiteral("count"), row.count},
                                 {QStringLiteral("button"), row.button},
                                 {QStringLiteral("claimEnabled"), row.claimEnabled}});
    // Inserting a whole map merges it into the existing one, so the two group titles put in above
    // stay.
    out.insert({{QStringLiteral("title"), j.title},
                {QStringLiteral("stamps"), j.stamps},
                {QStringLiteral("hint"), j.hint},
                {QStringLiteral("showSpecial"), j.showSpecial},
                {QStringLiteral("specialTitle"), j.specialTitle},
                {QStringLiteral("specialEnabled"), j.specialEnabled},
                {QStringLiteral("cards"), cards},
                {QStringLiteral("finishTitle"), j.finishTitle},
                {QStringLiteral("finishEnabled"), j.finishEnabled}});
    return out;
}

// An integer that matches no kind is dropped before the store is touched. The change is made on
// the record that play() hands to the lambda, not on progress(), and the result of claimResearch()
// is returned to play().
void PokemonJourneyResearchModel::claim(int kind) {
    const auto research = enumFrom<PokemonResearch>(kind);
    if (!research)
        return;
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

// Looks the kind up among the current tasks, so a valid kind that is not in the present set gives
// null, as does a missing store. The pointer leads into the record's own list: use it before
// anything changes the record, and do not store it. With two tasks of one kind the first would be
// found.
const PokemonGoalTask* PokemonJourneyGoalsModel::task(int kind) const {
    PokemonStore* s = store();
    if (!s)
        return nullptr;
    for (const PokemonGoalTask& t : s->progress().goals.tasks)
        if (int(t.kind) == kind)
            return &t;
    return nullptr;
}

QVariantMap PokemonJourneyGoalsModel::tasks() const {
    QVariantMap out{{QStringLiteral("heading"), PokemonGoalPane::heading()},
                    {QStringLiteral("note"), PokemonGoalPane::rewardNote()},
                    {QStringLiteral("newTasksTitle"), PokemonGoalPane::newTasksTitle()}};
    PokemonStore* s = store();
    // One copy of the list feeds both the rows and the offer below, so the two agree. Copying a
    // QList is cheap, since its data is shared until one side changes.
    const QList<PokemonGoalTask> list = s ? s->progress().goals.tasks : QList<PokemonGoalTask>{};
    QVariantList rows;
    for (const PokemonGoalTask& t : list) {
        const PokemonGoalPane::TaskRow row = PokemonGoalPane::taskRow(t);
        rows.append(QVariantMap{{QStringLiteral("kind"), int(row.kind)},
                                {QStringLiteral("title"), row.title},
                                {QStringLiteral("titleEnabled"), row.titleEnabled},
                                {QStringLiteral("fraction"), row.fraction},
                                {QStringLiteral("count"), row.count},
                                {QStringLiteral("button"), row.button},
                                {QStringLiteral("claimProminent"), row.claimProminent},
                                {QStringLiteral("claimEnabled"), row.claimEnabled}});
    }
    out.insert(QStringLiteral("rows"), rows);
    // The test of the store matters: offersNewTasks() is true for an empty list, so without it a
    // page that has no store would offer new tasks.
    out.insert(QStringLiteral("showNewTasks"), s && PokemonGoalPane::offersNewTasks(list));
    return out;
}

// Example: a task at 2 of 3 acts on the press, one at 3 of 3 or above ignores it. The comparison
// also keeps a task with a target of 0 from acting, unless its progress were negative.
void PokemonJourneyGoalsModel::pressTitle(int kind) {
    const PokemonGoalTask* t = task(kind);
    // The title is a shortcut only while the task still needs doing.
    if (!t || t->progress >= t->target)
        return;
    const PokemonGoalPane::TitleAction action = PokemonGoalPane::titleAction(*t);
    // A page takes precedence over a terrain, and an action with neither does nothing. The journey
    // needs no null check here, because task() can find a task only through it.
    if (action.page) {
        m_journey->setPage(*action.page);
    } else if (action.terrain) {
        PokemonStore* s = store();
        const PokemonTerrain terrain = *action.terrain;
        if (s)
            s->play([&](PokemonProgress& p) { return p.selectTerrain(terrain, s->catalog()); });
    }
}

// Works like the journal's claim(), but over PokemonGoalKind; the two enums are numbered
// separately, so an integer from one list must not be sent to the other.
void PokemonJourneyGoalsModel::claim(int kind) {
    const auto goal = enumFrom<PokemonGoalKind>(kind);
    if (!goal)
        return;
    if (PokemonStore* s = store())
        s->play([&](PokemonProgress& p) { return p.claimGoal(*goal); });
}

void PokemonJourneyGoalsModel::requestNewTasks() {
    if (PokemonStore* s = store())
        s->play([&](PokemonProgress& p) { return p.prepareGoals(s->catalog()); });
}

// Without a store the list is empty, not a list of disabled rows. Otherwise there is one row for
// each case of PokemonLegend, whatever the stage of its trail.
QVariantList PokemonJourneyGoalsModel::legends() const {
    QVariantList out;
    PokemonStore* s = store();
    if (!s)
        return out;
    // The integer value of a legend doubles as its species ID in the catalogue, so renumbering the
    // enum would break this lookup. The species may come back null, which legendRow() accepts.
    for (const PokemonLegend legend : allCases<PokemonLegend>()) {
        const PokemonGoalPane::LegendRow row =
            PokemonGoalPane::legendRow(s->progress(), s->catalog(), legend,
                                       s->species(qint64(legend)), s->encounter().has_value());
        out.append(QVariantMap{{QStringLiteral("legend"), int(row.legend)},
                               {QStringLiteral("speciesID"), row.speciesID},
                               {QStringLiteral("name"), row.name},
                               {QStringLiteral("status"), row.status},
                               {QStringLiteral("encounterStage"), row.encounterStage},
                               {QStringLiteral("button"), row.button},
                               {QStringLiteral("buttonEnabled"), row.buttonEnabled}});
    }
    return out;
}

// The species ID is matched directly against the enum's values, so an ID that belongs to no legend
// is ignored.
void PokemonJourneyGoalsModel::pressLegend(int speciesID) {
    const auto legend = enumFrom<PokemonLegend>(speciesID);
    PokemonStore* s = store();
    if (!legend || !s)
        return;
    // Stages up to 2 advance the trail and from 3 on the press starts the encounter. The return
    // keeps one press from doing both. The limit must stay in step with encounterStage in the row,
    // which decides what the button offers.
    if (s->progress().trail(*legend).stage > 2) {
        s->beginLegendEncounter(*legend);
        return;
    }
    s->play([&](PokemonProgress& p) { return p.advanceTrail(*legend, s->catalog()); });
}

} // namespace nimbrel
