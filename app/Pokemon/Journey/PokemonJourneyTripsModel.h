#pragma once

#include "app/Pokemon/Journey/PokemonJourneyModel.h"
#include "app/Pokemon/Journey/PokemonJourneyTripsValues.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the trips page shows and does: the destination grid and the party toggle while
// planning, the running trip's progress, countdown and claim. It reads the journey screen's
// shared state (destination, party, the clock) and changes only that state and, through the
// store's own claim, the save record. `revision` follows the journey's. Main thread only.
class PokemonJourneyTripsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        nimbrel::PokemonJourneyModel* journey READ journey WRITE setJourney NOTIFY journeyChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit PokemonJourneyTripsModel(QObject* parent = nullptr);

    PokemonJourneyModel* journey() const { return m_journey; }
    void setJourney(PokemonJourneyModel* journey);
    int revision() const { return m_journey ? m_journey->revision() : 0; }

    Q_INVOKABLE nimbrel::PokemonJourneyTripPlan planning() const;
    // The defaults without a running trip.
    Q_INVOKABLE nimbrel::PokemonJourneyTripInfo trip() const;
    Q_INVOKABLE void chooseDestination(int biome);
    // The picker's action on this page: the tapped variant (a
    // PokemonJourneyModel::identityValue) joins or leaves the party.
    Q_INVOKABLE void toggle(const QVariant& pokemon);
    Q_INVOKABLE void claim();

signals:
    void journeyChanged();
    void revisionChanged();

private:
    QPointer<PokemonJourneyModel> m_journey;
};

// The journey picker's offer: the search placeholder, the empty hint and one cell per owned
// variant, with the trips page's selection and type marks. Shared by the trips and the buddy
// pages; it changes nothing itself (the page's own action does).
class PokemonJourneyPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        nimbrel::PokemonJourneyModel* journey READ journey WRITE setJourney NOTIFY journeyChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit PokemonJourneyPickerModel(QObject* parent = nullptr);

    PokemonJourneyModel* journey() const { return m_journey; }
    void setJourney(PokemonJourneyModel* journey);
    int revision() const { return m_journey ? m_journey->revision() : 0; }

    Q_INVOKABLE nimbrel::PokemonJourneyPickerInfo picker() const;

signals:
    void journeyChanged();
    void revisionChanged();

private:
    QPointer<PokemonJourneyModel> m_journey;
};

// The fork waiting after a claimed trip and its two routes. Shown above the trips page.
class PokemonTripChoiceModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit PokemonTripChoiceModel(QObject* parent = nullptr);

    int revision() const { return m_revision; }

    // Not shown when no fork waits.
    Q_INVOKABLE nimbrel::PokemonTripChoiceInfo choice() const;
    // The route for the fork shown (its id): false when the store or the rules refused.
    Q_INVOKABLE bool choose(const QString& eventID, bool explore);

signals:
    void revisionChanged();

private:
    void bump();

    int m_revision = 0;
};

} // namespace nimbrel
