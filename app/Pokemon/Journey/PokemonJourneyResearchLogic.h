#pragma once

#include "PokemonKit/PokemonProgress.h"
#include "PokemonKit/PokemonSpecies.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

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
    Q_GADGET
    Q_PROPERTY(int kind READ kindValue)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QColor symbolColor MEMBER symbolColor)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QString button MEMBER button)
    Q_PROPERTY(bool claimEnabled MEMBER claimEnabled)
    QML_VALUE_TYPE(researchCardRow)

public:
    PokemonResearch kind = PokemonResearch::catches;
    QString title;
    QString symbol;
    QColor symbolColor;
    double fraction = 0; // progress ÷ target; 0 for a target of 0
    QString count;       // "4/5"
    QString button;      // "Claim" or "Claimed"
    bool claimEnabled = false;

    int kindValue() const { return int(kind); }
    bool operator==(const CardRow&) const = default;
};
CardRow cardRow(const PokemonResearchCard& card);

struct Journal {
    Q_GADGET
    Q_PROPERTY(QString legendGroup MEMBER legendGroup)
    Q_PROPERTY(QString researchGroup MEMBER researchGroup)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString stamps MEMBER stamps)
    Q_PROPERTY(QString hint MEMBER hint)
    Q_PROPERTY(bool showSpecial MEMBER showSpecial)
    Q_PROPERTY(QString specialTitle MEMBER specialTitle)
    Q_PROPERTY(bool specialEnabled MEMBER specialEnabled)
    Q_PROPERTY(QList<nimbrel::PokemonResearchPane::CardRow> cards MEMBER cards)
    Q_PROPERTY(QString finishTitle MEMBER finishTitle)
    Q_PROPERTY(bool finishEnabled MEMBER finishEnabled)
    QML_VALUE_TYPE(researchJournal)

public:
    // The page's two group titles (legendGroupTitle, researchGroupTitle); the journal's
    // model sets them, also without a store.
    QString legendGroup;
    QString researchGroup;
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

    bool operator==(const Journal&) const = default;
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
    Q_GADGET
    Q_PROPERTY(int kind READ kindValue)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool titleEnabled MEMBER titleEnabled)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QString button MEMBER button)
    Q_PROPERTY(bool claimProminent MEMBER claimProminent)
    Q_PROPERTY(bool claimEnabled MEMBER claimEnabled)
    QML_VALUE_TYPE(goalTaskRow)

public:
    PokemonGoalKind kind = PokemonGoalKind::catches;
    QString title;
    bool titleEnabled = false;
    double fraction = 0; // may exceed 1 for a record above its target; 0 for a target of 0
    QString count;       // "2/3"
    QString button;
    bool claimProminent = false;
    bool claimEnabled = false;

    int kindValue() const { return int(kind); }
    bool operator==(const TaskRow&) const = default;
};
TaskRow taskRow(const PokemonGoalTask& task);

// The goal tasks' part of the page: its heading and note, one row per task, and the button
// for a fresh set.
struct Tasks {
    Q_GADGET
    Q_PROPERTY(QString heading MEMBER heading)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QList<nimbrel::PokemonGoalPane::TaskRow> rows MEMBER rows)
    Q_PROPERTY(bool showNewTasks MEMBER showNewTasks)
    Q_PROPERTY(QString newTasksTitle MEMBER newTasksTitle)
    QML_VALUE_TYPE(goalTasks)

public:
    QString heading;
    QString note;
    QList<TaskRow> rows;
    bool showNewTasks = false;
    QString newTasksTitle;

    bool operator==(const Tasks&) const = default;
};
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
    Q_GADGET
    Q_PROPERTY(int legend READ legendValue)
    Q_PROPERTY(int speciesID READ speciesNumber)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(bool encounterStage MEMBER encounterStage)
    Q_PROPERTY(QString button MEMBER button)
    Q_PROPERTY(bool buttonEnabled MEMBER buttonEnabled)
    QML_VALUE_TYPE(legendGoalRow)

public:
    PokemonLegend legend = PokemonLegend::articuno;
    qint64 speciesID = 0;
    QString name;
    QString status;
    // Past stage 2 the button starts the encounter; before that it advances the trail.
    bool encounterStage = false;
    QString button;
    bool buttonEnabled = false;

    int legendValue() const { return int(legend); }
    int speciesNumber() const { return int(speciesID); }
    bool operator==(const LegendRow&) const = default;
};
// `species`: the catalogue's record of the legend, or null when the catalogue lacks it.
LegendRow legendRow(const PokemonProgress& progress, const PokemonCatalog& catalog,
                    PokemonLegend legend, const PokemonSpecies* species, bool encounterShown);

} // namespace PokemonGoalPane

} // namespace nimbrel
