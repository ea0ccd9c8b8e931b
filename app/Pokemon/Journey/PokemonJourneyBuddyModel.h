#pragma once

#include "PokemonKit/PokemonProgress.h"
#include "app/Pokemon/Journey/PokemonJourneyBuddyValues.h"
#include "app/Pokemon/Journey/PokemonJourneyModel.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <vector>

namespace nimbrel {

// The buddy page's rules that do not need the store: the scene behind the buddy, the gift's
// countdown, the name shown.
namespace PokemonJourneyBuddy {

// The habitat art's habitat and primary type: by the album reward in use, else by the island
// backdrop.
std::pair<QString, QString> backdrop(const PokemonProgress& progress);
QString decorationSymbol(PokemonDecoration decoration);
// Time left as "3:59:12", or "59:12" under an hour; whole seconds, rounded up so that "0:00"
// never shows while the wait lasts.
QString countdown(double seconds);
// The stored nickname when not empty, else the catalogue's name, else "Pokémon".
QString displayName(const PokemonProgress& progress, const PokemonIdentity& buddy,
                    const PokemonSpecies* species);
// The claim button: 5 hearts and a gift time that has come (none stored counts as never).
bool giftClaimable(const PokemonProgress& progress, PokemonDate now);

} // namespace PokemonJourneyBuddy

// The buddy page for its QML: choosing the buddy (with the journey's picker), the buddy's
// card, naming, petting and feeding under their cooldowns (from the journey's `now`), and
// the buddy's gift. Actions do nothing unless the game is on and its storage healthy.
// Petting or feeding shows the reaction for 1.4 s on the store's scheduler. Main thread only.
class PokemonJourneyBuddyModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        nimbrel::PokemonJourneyModel* journey READ journey WRITE setJourney NOTIFY journeyChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr std::chrono::milliseconds kReactionTime{1400};

    explicit PokemonJourneyBuddyModel(QObject* parent = nullptr);

    PokemonJourneyModel* journey() const { return m_journey; }
    void setJourney(PokemonJourneyModel* journey);
    int revision() const { return m_journey ? m_journey->revision() : 0; }

    // Everything the page shows.
    Q_INVOKABLE nimbrel::PokemonJourneyBuddyInfo view() const;

    // The picker's choice (a PokemonJourneyModel::identityValue).
    Q_INVOKABLE void choose(const QVariant& pokemon);
    Q_INVOKABLE void changeBuddy();
    Q_INVOKABLE void pet() { interact(false); }
    Q_INVOKABLE void feed() { interact(true); }
    Q_INVOKABLE void saveName();
    Q_INVOKABLE void claimGift();

signals:
    void journeyChanged();
    void revisionChanged();

private:
    PokemonStore* playableStore() const;
    void interact(bool feed);

    QPointer<PokemonJourneyModel> m_journey;
    // Each reaction ends at its own time, also when a later one has begun.
    std::vector<ScopedTask> m_reactionEnds;
};

} // namespace nimbrel
