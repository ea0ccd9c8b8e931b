/*
 * Keeps the journey screen's state and turns the store's progress into values its views can bind
 * to. Setters of that state, such as the party and the search, ignore an unchanged value and
 * otherwise end in bump(), which raises the revision; store and navigation news reach the same
 * bump(). While the screen is active, a repeating task moves the clock and has the store refresh
 * its adventure. Actions such as depart() go to the store, and its signals bring the outcome back.
 * The page lives in the navigation object, so without one it reads as albums and cannot be
 * changed.
 */
#include "app/Pokemon/Journey/PokemonJourneyModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Dex/PokemonDexLogic.h"
#include "platform/UserPresence/ReduceMotion.h"

#include <QVariantMap>

#include <algorithm>
#include <chrono>

namespace nimbrel {

namespace PokemonBiomes {

QString title(PokemonBiome biome) {
    // The key is built from the raw value, so a new biome needs a matching localization entry.
    return L(QStringLiteral("pokemon.journey.biome.") + rawValue(biome));
}

QString symbol(PokemonBiome biome) {
    switch (biome) {
    case PokemonBiome::forest:
        return QStringLiteral("tree.fill");
    case PokemonBiome::coast:
        return QStringLiteral("water.waves");
    case PokemonBiome::mountain:
        return QStringLiteral("mountain.2.fill");
    case PokemonBiome::cave:
        return QStringLiteral("moon.stars.fill");
    }
    // Reached only by a value outside the enumerators above. With no default label, a compiler can
    // warn when a new biome has no case.
    return {};
}

QColor color(PokemonBiome biome) {
    // The standard named colours: mint, cyan, orange, purple.
    switch (biome) {
    case PokemonBiome::forest:
        return QColor(0, 199, 190);
    case PokemonBiome::coast:
        return QColor(50, 173, 230);
    case PokemonBiome::mountain:
        return QColor(255, 149, 0);
    case PokemonBiome::cave:
        return QColor(175, 82, 222);
    }
    // A default QColor is invalid, so isValid() tells an unknown biome from black.
    return {};
}

} // namespace PokemonBiomes

// The system's reduced-motion setting is read once, here; afterwards the flag moves only through
// setReduceMotion().
PokemonJourneyModel::PokemonJourneyModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged, &PokemonStore::encounterChanged,
                             &PokemonStore::adventureNoticeChanged, &PokemonStore::enabledChanged,
                             &PokemonStore::celebrationChanged, &PokemonStore::errorMessageChanged},
                            parent),
      m_reduceMotion(systemReducesMotion()) {
    // A new store, its news and a new interface language all come as `changed`.
    connect(this, &PokemonStoreViewModel::changed, this, &PokemonJourneyModel::bump);
}

// The tick runs on the leaving store's scheduler, so it is cancelled here; storeSet() starts
// another on the next store if the screen is active.
void PokemonJourneyModel::storeLeaving() {
    m_tick.cancel();
}

// Uses the store unchecked, so one must be in place when this runs. The clock is set before
// appear(), whose bump() makes bindings read it.
void PokemonJourneyModel::storeSet() {
    m_now = store()->now();
    if (m_active)
        appear();
}

void PokemonJourneyModel::setNavigation(PokemonDexNavigation* navigation) {
    if (m_navigation == navigation)
        return;
    // Without this the old navigation would keep raising the revision. The null signal and slot
    // drop all its connections to this model.
    if (m_navigation)
        disconnect(m_navigation, nullptr, this, nullptr);
    m_navigation = navigation;
    if (m_navigation)
        connect(m_navigation, &PokemonDexNavigation::changed, this, &PokemonJourneyModel::bump);
    emit navigationChanged();
    // The page is read through the navigation, so swapping it can change the page without any
    // signal from the navigation itself.
    bump();
}

PokemonJourneyPage PokemonJourneyModel::page() const {
    return m_navigation ? m_navigation->journeyPage() : PokemonJourneyPage::albums;
}

// There is no bump() here: the navigation owns the page, and its changed signal is what raises the
// revision.
void PokemonJourneyModel::setPage(PokemonJourneyPage page) {
    if (m_navigation)
        m_navigation->setJourneyPage(page);
}

void PokemonJourneyModel::setPageValue(const QString& raw) {
    if (const auto p = PokemonJourneyPages::fromRawValue(raw))
        setPage(*p);
}

void PokemonJourneyModel::setDestination(PokemonBiome biome) {
    if (m_destination == biome)
        return;
    m_destination = biome;
    bump();
}

// The number is matched against the known biomes instead of being cast. A value such as 7 matches
// none and leaves the destination alone, where a cast would store a biome that symbol() and
// color() have no case for.
void PokemonJourneyModel::setDestinationValue(int raw) {
    for (const PokemonBiome biome : allCases<PokemonBiome>())
        if (int(biome) == raw)
            setDestination(biome);
}

// The comparison includes order, so a reordered party counts as a change; partyBar() takes the
// first member as leader.
void PokemonJourneyModel::setParty(QList<PokemonIdentity> party) {
    if (m_party == party)
        return;
    m_party = std::move(party);
    bump();
}

QList<PokemonJourneyIdentity> PokemonJourneyModel::partyValue() const {
    QList<PokemonJourneyIdentity> list;
    for (const PokemonIdentity& member : m_party)
        list.append(PokemonJourneyIdentity::of(member));
    return list;
}

// Changes only the text being edited. Nothing is written to the store, and the next appear()
// replaces the draft with the stored name.
void PokemonJourneyModel::setNickname(const QString& text) {
    if (m_nickname == text)
        return;
    m_nickname = text;
    bump();
}

void PokemonJourneyModel::setShowingReaction(bool on) {
    if (m_showingReaction == on)
        return;
    m_showingReaction = on;
    bump();
}

void PokemonJourneyModel::setPickingBuddy(bool on) {
    if (m_pickingBuddy == on)
        return;
    m_pickingBuddy = on;
    bump();
}

void PokemonJourneyModel::setSearch(const QString& text) {
    if (m_search == text)
        return;
    m_search = text;
    bump();
}

void PokemonJourneyModel::setReduceMotion(bool on) {
    if (m_reduceMotion == on)
        return;
    m_reduceMotion = on;
    bump();
}

void PokemonJourneyModel::setActive(bool on) {
    if (m_active == on)
        return;
    // The flag is kept even when there is no store yet; storeSet() checks it and then runs the
    // appear step that could not run here.
    m_active = on;
    if (m_active)
        appear();
    else
        m_tick.cancel();
    emit activeChanged();
}

void PokemonJourneyModel::appear() {
    if (!store())
        return;
    // Refreshed first, so the buddy and nickname below are read from up-to-date progress.
    store()->refreshAdventure(store()->now());
    const PokemonAdventure& adventure = store()->progress().adventure;
    m_nickname = adventure.buddy ? adventure.nicknames.value(adventure.buddy->id()) : QString();
    Scheduler& scheduler = store()->scheduler();
    // The callback captures this, so the task must not outlive the model. m_tick is the handle
    // that storeLeaving() and setActive(false) cancel.
    m_tick = ScopedTask(scheduler, scheduler.every(std::chrono::seconds(1), [this] { tick(); }));
    bump();
}

void PokemonJourneyModel::tick() {
    if (!store())
        return;
    // The time is read once, so the views and the refresh below work with the same moment. The
    // bump is unconditional because countdowns change even when the adventure does not.
    m_now = store()->now();
    bump();
    store()->refreshAdventure(m_now);
}

QList<PokemonIdentity> PokemonJourneyModel::owned() const {
    QList<PokemonIdentity> list;
    if (!store())
        return list;
    const PokemonProgress& progress = store()->progress();
    for (const PokemonCatch& record : progress.caught) {
        const PokemonIdentity variant = record.pokemon;
        // A catch record can remain when no copy is held any more, so the count decides.
        if (progress.ownedCount(variant) < 1)
            continue;
        if (!m_search.isEmpty()) {
            const PokemonSpecies* species = store()->species(variant.speciesID);
            // A species missing from the catalogue has no name to search, so only its number is
            // compared: "15" finds 151.
            const bool matches = species ? PokemonDex::searchMatches(*species, m_search)
                                         : QString::number(variant.speciesID).contains(m_search);
            if (!matches)
                continue;
        }
        list.append(variant);
    }
    // Variants of one species keep their caught order: shiny 25, 4, plain 25 becomes 4, shiny 25,
    // plain 25.
    std::stable_sort(list.begin(), list.end(),
                     [](const PokemonIdentity& a, const PokemonIdentity& b) {
                         return a.speciesID < b.speciesID;
                     });
    return list;
}

QList<PokemonJourneyPageButton> PokemonJourneyModel::switcher() const {
    QList<PokemonJourneyPageButton> out;
    const PokemonJourneyPage shown = page();
    for (const PokemonJourneyPage p : PokemonJourneyPages::allCases()) {
        QString eggs;
        // The count stays empty for other pages, while the eggs page shows "0" when there are no
        // eggs or no store.
        if (p == PokemonJourneyPage::eggs)
            eggs = QString::number(store() ? store()->progress().adventure.eggs.size() : 0);
        out.append(
            {PokemonJourneyPages::rawValue(p), PokemonJourneyPages::title(p), eggs, p == shown});
    }
    return out;
}

void PokemonJourneyModel::choosePage(const QString& raw) {
    const auto chosen = PokemonJourneyPages::fromRawValue(raw);
    // An unknown page name stops here, before the search or the notice is cleared.
    if (!chosen)
        return;
    setPage(*chosen);
    setSearch(QString());
    closeNotice();
}

PokemonJourneyPartyBar PokemonJourneyModel::partyBar() const {
    if (!store())
        return {};
    const PokemonProgress& progress = store()->progress();
    QString leader;
    if (!m_party.isEmpty()) {
        const PokemonSpecies* species = store()->species(m_party.front().speciesID);
        leader = L(QStringLiteral("pokemon.journey.leader"),
                   {species ? species->name : QStringLiteral("Pokémon")});
    }
    PokemonJourneyPartyBar bar;
    bar.visible = page() == PokemonJourneyPage::trips && !progress.adventure.expedition.has_value();
    bar.text = L(QStringLiteral("pokemon.journey.selectTeam"), {QString::number(m_party.size())});
    bar.members = partyValue();
    bar.leader = leader;
    bar.departTitle = L(QStringLiteral("pokemon.journey.depart"));
    // Must agree with the check in depart(), or an enabled button would do nothing. A running
    // expedition is not tested because the bar is hidden then.
    bar.departEnabled = !m_party.isEmpty() && !progress.expansion.tripEvent.has_value();
    return bar;
}

double PokemonJourneyModel::restPosition(double leadHeight, double contentHeight,
                                         double viewHeight) const {
    if (page() != PokemonJourneyPage::trips)
        return 0;
    // The inner max keeps the upper bound from going below 0, which std::clamp requires. With a
    // lead of 80 and a view of 600, content of 1000 rests at 80, content of 650 at 50, and content
    // of 500 at 0.
    return std::clamp(leadHeight, 0.0, std::max(0.0, contentHeight - viewHeight));
}

void PokemonJourneyModel::depart() {
    // The same conditions as the button: a stale tap never sends an empty party or leaves a
    // trip event unanswered.
    if (!store() || m_party.isEmpty() || store()->progress().expansion.tripEvent)
        return;
    store()->startTrip(m_party, m_destination);
}

void PokemonJourneyModel::closeNotice() {
    if (store())
        store()->setAdventureNotice(std::nullopt);
}

QVariant PokemonJourneyModel::identityValue(const PokemonIdentity& pokemon) {
    return QVariant::fromValue(PokemonJourneyIdentity::of(pokemon));
}

std::optional<PokemonIdentity> PokemonJourneyModel::identityFrom(const QVariant& value) {
    qint64 id = 0;
    bool shiny = false;
    if (value.metaType() == QMetaType::fromType<PokemonJourneyIdentity>()) {
        const auto identity = value.value<PokemonJourneyIdentity>();
        id = identity.speciesID;
        shiny = identity.shiny;
    } else {
        const QVariantMap map = value.toMap();
        bool ok = false;
        // A missing or non-numeric speciesID leaves ok false and the value is rejected, while a
        // missing shiny simply reads as false: {speciesID: 25} gives the plain variant of 25.
        id = map.value(QStringLiteral("speciesID")).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        shiny = map.value(QStringLiteral("shiny")).toBool();
    }
    // Applies to both forms, so a default-made identity with number 0 is refused too.
    if (id <= 0)
        return std::nullopt;
    return PokemonIdentity{id, shiny};
}

// The signal is also the notifier of properties such as page, party and now, so one call refreshes
// bindings on them all.
void PokemonJourneyModel::bump() {
    ++m_revision;
    emit revisionChanged();
}

} // namespace nimbrel
