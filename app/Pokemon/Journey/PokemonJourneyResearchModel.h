#pragma once

#include "app/Pokemon/Journey/PokemonJourneyModel.h"
#include "app/Pokemon/Journey/PokemonJourneyResearchLogic.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace nimbrel {

// The research page's journal for its QML: the round's cards and its two buttons, read
// afresh from the store's record on every revision. The actions go
// through the store in its one order. Main thread only.
class PokemonJourneyResearchModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        nimbrel::PokemonJourneyModel* journey READ journey WRITE setJourney NOTIFY journeyChanged)
    // Follows the journey's revision and moves when the journey is replaced; the rows are
    // properties so that a binding follows every revision.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(nimbrel::PokemonResearchPane::Journal journal READ journal NOTIFY revisionChanged)

public:
    explicit PokemonJourneyResearchModel(QObject* parent = nullptr);

    PokemonJourneyModel* journey() const { return m_journey; }
    void setJourney(PokemonJourneyModel* journey);
    int revision() const { return m_journey ? m_journey->revision() : 0; }

    // The group titles and, with a store, the round's journal.
    PokemonResearchPane::Journal journal() const;
    // Claims the complete card of the kind (PokemonResearch as its integer).
    Q_INVOKABLE void claim(int kind);
    Q_INVOKABLE void beginSpecialEncounter();
    Q_INVOKABLE void finishRound();

signals:
    void journeyChanged();
    void revisionChanged();

private:
    PokemonStore* store() const;

    QPointer<PokemonJourneyModel> m_journey;
};

// The research page's goal tasks and legend trails for their QML, read afresh on every call.
// A task title that leads elsewhere chooses the terrain of the next encounters or shows
// another journey page (and changes nothing else). Main thread only.
class PokemonJourneyGoalsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        nimbrel::PokemonJourneyModel* journey READ journey WRITE setJourney NOTIFY journeyChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(nimbrel::PokemonGoalPane::Tasks tasks READ tasks NOTIFY revisionChanged)
    Q_PROPERTY(
        QList<nimbrel::PokemonGoalPane::LegendRow> legends READ legends NOTIFY revisionChanged)

public:
    explicit PokemonJourneyGoalsModel(QObject* parent = nullptr);

    PokemonJourneyModel* journey() const { return m_journey; }
    void setJourney(PokemonJourneyModel* journey);
    int revision() const { return m_journey ? m_journey->revision() : 0; }

    PokemonGoalPane::Tasks tasks() const;
    // Kinds are PokemonGoalKind as its integer.
    Q_INVOKABLE void pressTitle(int kind);
    Q_INVOKABLE void claim(int kind);
    Q_INVOKABLE void requestNewTasks();

    // One row per legend in the legends' order.
    QList<PokemonGoalPane::LegendRow> legends() const;
    // Advances the trail, or past its last stage starts the encounter (the store guards it).
    Q_INVOKABLE void pressLegend(int speciesID);

signals:
    void journeyChanged();
    void revisionChanged();

private:
    PokemonStore* store() const;
    const PokemonGoalTask* task(int kind) const;

    QPointer<PokemonJourneyModel> m_journey;
};

} // namespace nimbrel
