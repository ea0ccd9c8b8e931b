#pragma once

#include "app/Pokemon/PokemonJourneyModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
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
    Q_PROPERTY(QVariantMap journal READ journal NOTIFY revisionChanged)

public:
    explicit PokemonJourneyResearchModel(QObject* parent = nullptr);

    PokemonJourneyModel* journey() const { return m_journey; }
    void setJourney(PokemonJourneyModel* journey);
    int revision() const { return m_journey ? m_journey->revision() : 0; }

    // {legendGroup, researchGroup, title, stamps, hint, showSpecial, specialTitle,
    //  specialEnabled, cards: [{kind, title, symbol, symbolColor, fraction, count, button,
    //  claimEnabled}], finishTitle, finishEnabled}
    QVariantMap journal() const;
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
    Q_PROPERTY(QVariantMap tasks READ tasks NOTIFY revisionChanged)
    Q_PROPERTY(QVariantList legends READ legends NOTIFY revisionChanged)

public:
    explicit PokemonJourneyGoalsModel(QObject* parent = nullptr);

    PokemonJourneyModel* journey() const { return m_journey; }
    void setJourney(PokemonJourneyModel* journey);
    int revision() const { return m_journey ? m_journey->revision() : 0; }

    // {heading, note, rows: [{kind, title, titleEnabled, fraction, count, button,
    //  claimProminent, claimEnabled}], showNewTasks, newTasksTitle}
    QVariantMap tasks() const;
    // Kinds are PokemonGoalKind as its integer.
    Q_INVOKABLE void pressTitle(int kind);
    Q_INVOKABLE void claim(int kind);
    Q_INVOKABLE void requestNewTasks();

    // [{legend, speciesID, name, status, encounterStage, button, buttonEnabled}] in the
    // legends' order.
    QVariantList legends() const;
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
