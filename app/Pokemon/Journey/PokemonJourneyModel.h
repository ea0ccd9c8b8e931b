#pragma once

#include "PokemonKit/PokemonAdventure.h"
#include "PokemonKit/PokemonDate.h"
#include "PokemonKit/PokemonSpecies.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Journey/PokemonJourneyValues.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"
#include "platform/Time/Scheduler.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The biome labels of the journey views: the title follows the interface language on every
// call; the symbol and colour are fixed.
namespace PokemonBiomes {
QString title(PokemonBiome biome);
QString symbol(PokemonBiome biome);
QColor color(PokemonBiome biome);
} // namespace PokemonBiomes

// The journey screen's own state, shared by its pages: the trip destination and party, the
// buddy nickname being edited, the picker's flags and search, and the clock of every
// countdown. Nothing here is saved; a new screen starts from the initial values. While
// `active` (the screen is shown) it ticks once a second on the store's scheduler: `now`
// moves on and the store's adventure is refreshed. Main thread only.
//
// The base is named with its namespace: the QML type description only knows the model for a
// QObject so, and the pages hand it on through `var` properties to typed `journey` ones.
class PokemonJourneyModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::PokemonDexNavigation* navigation READ navigation WRITE setNavigation NOTIFY
                   navigationChanged)
    // Bumped on every publication of the store, every navigation change, every change of the
    // state below and every tick, so bindings that call the invokables re-evaluate.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // PokemonJourneyPage's raw value; lives in the navigation.
    Q_PROPERTY(QString page READ pageValue WRITE setPageValue NOTIFY revisionChanged)
    // PokemonBiome as its integer (forest 0, coast 1, mountain 2, cave 3).
    Q_PROPERTY(
        int destination READ destinationValue WRITE setDestinationValue NOTIFY revisionChanged)
    // In party order.
    Q_PROPERTY(QList<nimbrel::PokemonJourneyIdentity> party READ partyValue NOTIFY revisionChanged)
    Q_PROPERTY(QString nickname READ nickname WRITE setNickname NOTIFY revisionChanged)
    Q_PROPERTY(
        bool showingReaction READ showingReaction WRITE setShowingReaction NOTIFY revisionChanged)
    Q_PROPERTY(bool pickingBuddy READ pickingBuddy WRITE setPickingBuddy NOTIFY revisionChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY revisionChanged)
    // Seconds since 2001-01-01 UTC (PokemonDate).
    Q_PROPERTY(double now READ nowSeconds NOTIFY revisionChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY revisionChanged)
    // True while the screen is shown: turning it on runs the appear step and starts the tick.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit PokemonJourneyModel(QObject* parent = nullptr);

    PokemonDexNavigation* navigation() const { return m_navigation; }
    void setNavigation(PokemonDexNavigation* navigation);
    int revision() const { return m_revision; }

    PokemonJourneyPage page() const;
    void setPage(PokemonJourneyPage page);
    QString pageValue() const { return PokemonJourneyPages::rawValue(page()); }
    void setPageValue(const QString& raw);

    PokemonBiome destination() const { return m_destination; }
    void setDestination(PokemonBiome biome);
    int destinationValue() const { return int(m_destination); }
    void setDestinationValue(int raw);

    const QList<PokemonIdentity>& party() const { return m_party; }
    void setParty(QList<PokemonIdentity> party);
    QList<PokemonJourneyIdentity> partyValue() const;

    const QString& nickname() const { return m_nickname; }
    void setNickname(const QString& text);
    bool showingReaction() const { return m_showingReaction; }
    void setShowingReaction(bool on);
    bool pickingBuddy() const { return m_pickingBuddy; }
    void setPickingBuddy(bool on);
    const QString& search() const { return m_search; }
    void setSearch(const QString& text);
    PokemonDate now() const { return m_now; }
    double nowSeconds() const { return m_now.secondsSinceReference(); }
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);
    bool active() const { return m_active; }
    void setActive(bool on);

    // The collected variants the picker offers: caught, at least one copy held, matching
    // `search` by name (any case) or by number, by species number (stable).
    QList<PokemonIdentity> owned() const;
    // One tick: `now` moves to the store's time and the adventure is refreshed.
    void tick();

    // --- The frame -----------------------------------------------------------------------
    // One button per page in switcher order.
    Q_INVOKABLE QList<nimbrel::PokemonJourneyPageButton> switcher() const;
    // A switcher tap: shows the page and clears the search and the notice, also when the page
    // is already shown.
    Q_INVOKABLE void choosePage(const QString& page);
    Q_INVOKABLE nimbrel::PokemonJourneyPartyBar partyBar() const;
    // Where a scrolling page comes to rest (its column's contentY): the goal bar leads the
    // column, `leadHeight` high with its gap, and the page follows. The trips page rests on its
    // own first part, the goal bar a short scroll above, so its fork, destinations and a row
    // of species are in view together; every other page rests at the top. Never past the
    // column's end: a page short enough rests as far down as its `contentHeight` allows in a
    // view `viewHeight` high.
    Q_INVOKABLE double restPosition(double leadHeight, double contentHeight,
                                    double viewHeight) const;
    // Sends the party to the destination; the store decides and sets the notice.
    Q_INVOKABLE void depart();
    Q_INVOKABLE void closeNotice();

    // A variant as the views pass it (a PokemonJourneyIdentity), and back from that or from a
    // {speciesID, shiny} object (nothing for a malformed value).
    static QVariant identityValue(const PokemonIdentity& pokemon);
    static std::optional<PokemonIdentity> identityFrom(const QVariant& value);

signals:
    void navigationChanged();
    void revisionChanged();
    void activeChanged();

protected:
    // Stops the tick.
    void storeLeaving() override;
    // The view's clock starts at the moment the screen is made; an active screen appears.
    void storeSet() override;

private:
    void bump();
    void appear();

    QPointer<PokemonDexNavigation> m_navigation;
    int m_revision = 0;
    PokemonBiome m_destination = PokemonBiome::forest;
    QList<PokemonIdentity> m_party;
    QString m_nickname;
    bool m_showingReaction = false;
    bool m_pickingBuddy = false;
    QString m_search;
    PokemonDate m_now;
    bool m_reduceMotion = false;
    bool m_active = false;
    ScopedTask m_tick;
};

// A page's view-model follows the journey screen's model: its revision becomes the page's,
// and a journey that goes away is dropped.
template <typename Model>
void followJourney(Model* model, QPointer<PokemonJourneyModel>& held,
                   PokemonJourneyModel* journey) {
    if (held == journey)
        return;
    if (held)
        QObject::disconnect(held, nullptr, model, nullptr);
    held = journey;
    if (held)
        QObject::connect(held, &PokemonJourneyModel::revisionChanged, model,
                         &Model::revisionChanged);
    emit model->journeyChanged();
    emit model->revisionChanged();
}

} // namespace nimbrel
