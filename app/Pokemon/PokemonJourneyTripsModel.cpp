/*
 * Feeds the trips page, the picker and the trip-event chooser with maps for QML and passes the
 * player's choices on. The first two read through a PokemonJourneyModel, which holds the planned
 * destination and party, and through the store behind it. A new destination or party goes back to
 * the journey, while a claim goes to the store. The chooser takes a store directly and counts its
 * own revisions, raised by a change of progress, of language or of the store itself. Trip rules
 * and many of the texts come from PokemonTrips, so the maps here are mainly assembled, not
 * calculated.
 */
#include "app/Pokemon/PokemonJourneyTripsModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/PokemonTripsLogic.h"

namespace nimbrel {

// --- Trips page -------------------------------------------------------------------------

PokemonJourneyTripsModel::PokemonJourneyTripsModel(QObject* parent) : QObject(parent) {}

void PokemonJourneyTripsModel::setJourney(PokemonJourneyModel* journey) {
    followJourney(this, m_journey, journey);
}

// Works without a journey or a store too: nothing is then running and forest is the chosen
// destination, so the page still gets its full list of biomes.
QVariantMap PokemonJourneyTripsModel::planning() const {
    QVariantMap out;
    const PokemonStore* store = m_journey ? m_journey->store() : nullptr;
    out.insert(QStringLiteral("running"),
               store && store->progress().adventure.expedition.has_value());
    out.insert(QStringLiteral("hint"), L(QStringLiteral("pokemon.journey.tripHint")));
    QVariantList destinations;
    const PokemonBiome chosen = m_journey ? m_journey->destination() : PokemonBiome::forest;
    for (const PokemonBiome biome : allCases<PokemonBiome>()) {
        // The cell starts as the biome's general entry and the keys for this page are added on
        // top; a key of the same name would replace the one from the entry.
        QVariantMap cell = PokemonBiomes::entry(biome);
        cell.insert(QStringLiteral("types"), PokemonTrips::typeLine(biome));
        cell.insert(QStringLiteral("hours"), PokemonTrips::hoursText(biome));
        cell.insert(QStringLiteral("chosen"), biome == chosen);
        destinations.append(cell);
    }
    out.insert(QStringLiteral("destinations"), destinations);
    return out;
}

// An empty map means that no trip is under way, or that there is no store to ask. Past that check
// the journey is known to exist, since the store was reached through it.
QVariantMap PokemonJourneyTripsModel::trip() const {
    const PokemonStore* store = m_journey ? m_journey->store() : nullptr;
    if (!store || !store->progress().adventure.expedition)
        return {};
    const PokemonProgress& progress = store->progress();
    const PokemonExpedition& trip = *progress.adventure.expedition;
    // The time is read once and used for the return, the fraction, the countdown and the claim.
    // Separate readings could straddle the moment of return and show, say, a trip that is back
    // beside a button still waiting.
    const PokemonDate now = m_journey->now();
    const bool back = PokemonTrips::back(trip, now);
    const bool eggsFull = PokemonTrips::eggBagFull(progress);
    QVariantList party;
    for (const PokemonIdentity& member : trip.party)
        party.append(PokemonJourneyModel::identityValue(member));
    QVariantMap out = PokemonBiomes::entry(trip.biome);
    out.insert(QStringLiteral("party"), party);
    out.insert(QStringLiteral("bonus"), L(QStringLiteral("pokemon.journey.teamBonus"),
                                          {QString::number(trip.matchingCount)}));
    out.insert(QStringLiteral("fraction"), PokemonTrips::fraction(trip, now));
    out.insert(QStringLiteral("back"), back);
    out.insert(QStringLiteral("status"), L(back ? QStringLiteral("pokemon.journey.tripReady")
                                                : QStringLiteral("pokemon.journey.returnIn")));
    // A trip that is back has an empty countdown, to go with the ready text chosen above; before
    // that the status reads as a lead-in to the remaining time.
    out.insert(QStringLiteral("countdown"), back ? QString() : PokemonTrips::countdown(trip, now));
    out.insert(QStringLiteral("claim"), L(QStringLiteral("pokemon.journey.claim")));
    // Being back is not used as the answer here: claimable() gets the whole progress, and a full
    // egg bag has its own flag and note below.
    out.insert(QStringLiteral("claimEnabled"), PokemonTrips::claimable(progress, now));
    out.insert(QStringLiteral("eggsFull"), eggsFull);
    out.insert(QStringLiteral("note"), L(eggsFull ? QStringLiteral("pokemon.journey.eggsFull")
                                                  : QStringLiteral("pokemon.journey.tripHint")));
    return out;
}

void PokemonJourneyTripsModel::chooseDestination(int biome) {
    if (m_journey)
        m_journey->setDestinationValue(biome);
}

// A value that cannot be read as an identity leaves the party alone. Otherwise the new party is
// worked out from the current one and set as a whole, so the journey sees a single change.
void PokemonJourneyTripsModel::toggle(const QVariant& pokemon) {
    const std::optional<PokemonIdentity> variant = PokemonJourneyModel::identityFrom(pokemon);
    if (!m_journey || !variant)
        return;
    m_journey->setParty(PokemonTrips::toggled(m_journey->party(), *variant));
}

void PokemonJourneyTripsModel::claim() {
    // The store checks the game switch, its storage, the return time and the egg bag again.
    if (m_journey && m_journey->store())
        m_journey->store()->claimTrip();
}

// --- Picker ----------------------------------------------------------------------------

PokemonJourneyPickerModel::PokemonJourneyPickerModel(QObject* parent) : QObject(parent) {}

void PokemonJourneyPickerModel::setJourney(PokemonJourneyModel* journey) {
    followJourney(this, m_journey, journey);
}

// The texts and the colour are present even without a journey, with forest standing in for the
// destination. Cells need both a journey and its store.
QVariantMap PokemonJourneyPickerModel::picker() const {
    QVariantMap out;
    out.insert(QStringLiteral("placeholder"), L(QStringLiteral("pokemon.search")));
    out.insert(QStringLiteral("hint"), L(QStringLiteral("pokemon.journey.noOwned")));
    out.insert(QStringLiteral("bonus"), L(QStringLiteral("pokemon.journey.bonus")));
    const PokemonBiome destination = m_journey ? m_journey->destination() : PokemonBiome::forest;
    out.insert(QStringLiteral("color"), PokemonBiomes::color(destination));
    QVariantList cells;
    if (m_journey && m_journey->store()) {
        // The picker serves more than one journey page, so pickerCells() is told whether this is
        // the trips page.
        const bool tripsPage = m_journey->page() == PokemonJourneyPage::trips;
        for (const PokemonTrips::PickerCell& cell :
             PokemonTrips::pickerCells(*m_journey->store(), m_journey->owned(), tripsPage,
                                       m_journey->party(), destination)) {
            QVariantMap value = PokemonJourneyModel::identityValue(cell.pokemon);
            value.insert(QStringLiteral("name"), cell.name);
            value.insert(QStringLiteral("selected"), cell.selected);
            value.insert(QStringLiteral("typeMatch"), cell.typeMatch);
            cells.append(value);
        }
    }
    // Taken from the finished list, so it is also true when there was no store to list from.
    out.insert(QStringLiteral("empty"), cells.isEmpty());
    out.insert(QStringLiteral("cells"), cells);
    return out;
}

// --- Trip-event chooser ----------------------------------------------------------------

PokemonTripChoiceModel::PokemonTripChoiceModel(QObject* parent) : QObject(parent) {
    // This connection belongs to the object, not to a store, so it is made once here and outlasts
    // each change of store.
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &PokemonTripChoiceModel::bump);
}

// Setting the same store again must stop here, as a second connect() would make bump() run twice
// for each change. A null store is allowed and leaves choice() empty.
void PokemonTripChoiceModel::setStore(PokemonStore* store) {
    if (m_store == store)
        return;
    // Cuts every connection from the old store to this object; otherwise its changes would still
    // raise the revision. The language connection has another sender and stays.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &PokemonStore::progressChanged, this, &PokemonTripChoiceModel::bump);
    // Both signals come after the pointer and the connection are in place, so a handler that reads
    // back at once already gets the new store.
    emit storeChanged();
    bump();
}

QVariantMap PokemonTripChoiceModel::choice() const {
    if (!m_store)
        return {};
    const std::optional<PokemonTrips::Choice> c = PokemonTrips::choice(m_store->progress());
    if (!c)
        return {};
    return {{QStringLiteral("id"), c->id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("title"), c->title},
            {QStringLiteral("symbol"), QStringLiteral("signpost.right.fill")},
            {QStringLiteral("explanation"), c->explanation},
            {QStringLiteral("safe"), c->safe},
            {QStringLiteral("explore"), c->explore},
            {QStringLiteral("canExplore"), c->canExplore},
            {QStringLiteral("warning"), c->warning}};
}

// Takes back the id that choice() gave out. QUuid reads the form without braces, and text that is
// no UUID becomes a null id, which is refused with false before any event is looked for.
bool PokemonTripChoiceModel::choose(const QString& eventID, bool explore) {
    const QUuid id(eventID);
    if (!m_store || id.isNull())
        return false;
    return PokemonTrips::resolveChoice(*m_store, id, explore);
}

// The counter rises before the signal, so a handler that reads it sees the new number.
void PokemonTripChoiceModel::bump() {
    ++m_revision;
    emit revisionChanged();
}

} // namespace nimbrel
