#pragma once

#include "PokemonKit/PokemonProgress.h"
#include "PokemonKit/PokemonSpecies.h"
#include "app/Pokemon/PokemonDexNavigation.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace nimbrel {

// What the journey's research page shows: the research journal, the goal tasks and the
// legend trails, as plain values over the save record, so the rules of every row (texts,
// counts, which button is enabled) are reachable without QML. Texts follow the interface
// language through L().
namespace PokemonResearchPane {

// The two collapsible groups of the page.
QString legendGroupTitle();
QString researchGroupTitle();

struct CardRow {
    PokemonResearch kind = PokemonResearch::catches;
    QString title;
    QString symbol;
    QColor symbolColor;
    double fraction = 0; // progress ÷ target; 0 for a target of 0
    QString count;       // "4/5"
    QString button;      // "Claim" or "Claimed"
    bool claimEnabled = false;
};
CardRow cardRow(const PokemonResearchCard& card);

struct Journal {
    QString title;  // "Research journal #3"
    QString stamps; // "7 stamps collected"
    QString hint;
    // The rare encounter won by the last round, while it waits to be met.
    bool showSpecial = false;
    QString specialTitle;
    bool specialEnabled = false;
    QList<CardRow> cards;
    QString finishTitle;
    bool finishEnabled = false;
};
// `encounterShown`: a wild encounter is on the desktop now.
Journal journal(const PokemonAdventure& adventure, bool encounterShown);

} // namespace PokemonResearchPane

namespace PokemonGoalPane {

QString heading();
QString rewardNote();
QString newTasksTitle();
// The fixed title of a task by its kind (a terrain task names its terrain).
QString taskTitle(const PokemonGoalTask& task);

struct TaskRow {
    PokemonGoalKind kind = PokemonGoalKind::catches;
    QString title;
    bool titleEnabled = false;
    double fraction = 0; // may exceed 1 for a record above its target; 0 for a target of 0
    QString count;       // "2/3"
    QString button;
    bool claimProminent = false;
    bool claimEnabled = false;
};
TaskRow taskRow(const PokemonGoalTask& task);
// A fresh set is offered only once no task is left unclaimed (an empty list included).
bool offersNewTasks(const QList<PokemonGoalTask>& tasks);

// What pressing a task's title does: choose the task's terrain, show a journey page, or
// nothing (catches and focus).
struct TitleAction {
    std::optional<PokemonTerrain> terrain;
    std::optional<PokemonJourneyPage> page;
};
TitleAction titleAction(const PokemonGoalTask& task);

struct LegendRow {
    PokemonLegend legend = PokemonLegend::articuno;
    qint64 speciesID = 0;
    QString name;
    QString status;
    // Past stage 2 the button starts the encounter; before that it advances the trail.
    bool encounterStage = false;
    QString button;
    bool buttonEnabled = false;
};
// `species`: the catalogue's record of the legend, or null when the catalogue lacks it.
LegendRow legendRow(const PokemonProgress& progress, const PokemonCatalog& catalog,
                    PokemonLegend legend, const PokemonSpecies* species, bool encounterShown);

} // namespace PokemonGoalPane

} // namespace nimbrel
