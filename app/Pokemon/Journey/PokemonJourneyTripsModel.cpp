/*
 * Turns the journey's shared state and the store's save record into value structs for three QML
 * models: the trips page, the picker and the chooser for a waiting fork. Reads build a fresh
 * struct on each call from current state, falling back to defaults when no journey or store is
 * set. The trips and picker models reach the store through the journey and take their revision
 * from it, while the chooser has its own store and counts its own revisions. Actions keep nothing
 * here: they go to the journey or to the store, and the views read again when the revision moves.
 */
#include "app/Pokemon/Journey/PokemonJourneyTripsModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Journey/PokemonTripsLogic.h"

namespace nimbrel {

// --- Trips page -------------------------------------------------------------------------

PokemonJourneyTripsModel::PokemonJourneyTripsModel(QObject* parent) : QObject(parent) {}

void PokemonJourneyTripsModel::setJourney(PokemonJourneyModel* journey) {
    followJourney(this, m_journey, journey);
}

// Fills the hint and the whole destination grid even without a journey or store, so the page can
// be laid out early; only `running` needs a store, and stays false without one.
PokemonJourneyTripPlan PokemonJourneyTripsModel::planning() const {
    PokemonJourneyTripPlan out;
    const PokemonStore* store = m_journey ? m_journey->store() : nullptr;
    out.running = store && store->progress().adventure.expedition.has_value();
    out.hint = L(QStringLiteral("pokemon.journey.tripHint"));
    // Without a journey the forest cell is the one marked chosen, the same fallback the picker
    // uses for its colour.
    const PokemonBiome chosen = m_journey ? m_journey->destination() : PokemonBiome::forest;
    for (const PokemonBiome biome : allCases<PokemonBiome>())
        out.destinations.append({int(biome), PokemonBiomes::title(biome),
                                 PokemonBiomes::symbol(biome), PokemonBiomes::color(biome),
                                 PokemonTrips::typeLine(biome), PokemonTrips::hoursText(biome),
                                 biome == chosen});
    return out;
}

PokemonJourneyTripInfo PokemonJourneyTripsModel::trip() const {
    PokemonJourneyTripInfo out;
    const PokemonStore* store = m_journey ? m_journey->store() : nullptr;
    // The expedition is optional, so it must be tested before the dereference below. Past this
    // check m_journey is non-null too, since the store was obtained through it.
    if (!store || !store->progress().adventure.expedition)
        return out;
    const PokemonProgress& progress = store->progress();
    const PokemonExpedition& trip = *progress.adventure.expedition;
    // The clock is read once, so that the returned flag, the fraction, the countdown and the claim
    // button all describe the same moment.
    const PokemonDate now = m_journey->now();
    const bool back = PokemonTrips::back(trip, now);
    const bool eggsFull = PokemonTrips::eggBagFull(progress);
    for (const PokemonIdentity& member : trip.party)
        out.party.append(PokemonJourneyIdentity::of(member));
    out.title = PokemonBiomes::title(trip.biome);
    out.symbol = PokemonBiomes::symbol(trip.biome);
    out.color = PokemonBiomes::color(trip.biome);
    out.bonus =
        L(QStringLiteral("pokemon.journey.teamBonus"), {QString::number(trip.matchingCount)});
    out.fraction = PokemonTrips::fraction(trip, now);
    out.back = back;
    out.status = L(back ? QStringLiteral("pokemon.journey.tripReady")
                        : QStringLiteral("pokemon.journey.returnIn"));
    // A returned trip has no countdown: the status then reads as ready, and this text stays empty.
    out.countdown = back ? QString() : PokemonTrips::countdown(trip, now);
    out.claim = L(QStringLiteral("pokemon.journey.claim"));
    out.claimEnabled = PokemonTrips::claimable(progress, now);
    out.eggsFull = eggsFull;
    // A full egg bag replaces the usual hint with its own message, whether or not the trip is
    // back.
    out.note = L(eggsFull ? QStringLiteral("pokemon.journey.eggsFull")
                          : QStringLiteral("pokemon.journey.tripHint"));
    return out;
}

void PokemonJourneyTripsModel::chooseDestination(int biome) {
    if (m_journey)
        m_journey->setDestinationValue(biome);
}

// A value that does not convert to an identity leaves the party as it was.
void PokemonJourneyTripsModel::toggle(const QVariant& pokemon) {
    const std::optional<PokemonIdentity> variant = PokemonJourneyModel::identityFrom(pokemon);
    if (!m_journey || !variant)
        return;
    // The new party is computed from the current one and handed back whole, so the journey's
    // setter remains the one place where this page changes it.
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

// The placeholder, hint, bonus text and colour are set before the store is looked at, so they are
// present even when there are no cells.
PokemonJourneyPickerInfo PokemonJourneyPickerModel::picker() const {
    PokemonJourneyPickerInfo out;
    out.placeholder = L(QStringLiteral("pokemon.search"));
    out.hint = L(QStringLiteral("pokemon.journey.noOwned"));
    out.bonus = L(QStringLiteral("pokemon.journey.bonus"));
    const PokemonBiome destination = m_journey ? m_journey->destination() : PokemonBiome::forest;
    out.color = PokemonBiomes::color(destination);
    if (m_journey && m_journey->store()) {
        // The picker also serves the buddy page, so the cell builder is told whether the trips
        // page is the current one.
        const bool tripsPage = m_journey->page() == PokemonJourneyPage::trips;
        for (const PokemonTrips::PickerCell& cell :
             PokemonTrips::pickerCells(*m_journey->store(), m_journey->owned(), tripsPage,
                                       m_journey->party(), destination))
            out.cells.append({PokemonJourneyIdentity::of(cell.pokemon), cell.name, cell.selected,
                              cell.typeMatch});
    }
    // True as well when there is no journey or store, because the cells were then never filled.
    out.empty = out.cells.isEmpty();
    return out;
}

// --- Trip-event chooser ----------------------------------------------------------------

PokemonTripChoiceModel::PokemonTripChoiceModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged}, parent) {
    // Each change reported by the base class becomes a new revision, which is what makes QML
    // bindings call choice() again.
    connect(this, &PokemonStoreViewModel::changed, this, &PokemonTripChoiceModel::bump);
}

PokemonTripChoiceInfo PokemonTripChoiceModel::choice() const {
    PokemonTripChoiceInfo out;
    if (!store())
        return out;
    const std::optional<PokemonTrips::Choice> c = PokemonTrips::choice(store()->progress());
    if (!c)
        return out;
    // Set only once a fork was found; the early returns above leave `shown` false. The symbol is
    // not assigned here and keeps its default.
    out.shown = true;
    out.id = c->id.toString(QUuid::WithoutBraces);
    out.title = c->title;
    out.explanation = c->explanation;
    out.safe = c->safe;
    out.explore = c->explore;
    out.canExplore = c->canExplore;
    out.warning = c->warning;
    return out;
}

// The id names the fork the player was looking at and is passed on with the answer. Text that is
// not a UUID parses to a null one and is refused before the store is touched.
bool PokemonTripChoiceModel::choose(const QString& eventID, bool explore) {
    const QUuid id(eventID);
    if (!store() || id.isNull())
        return false;
    return PokemonTrips::resolveChoice(*store(), id, explore);
}

void PokemonTripChoiceModel::bump() {
    ++m_revision;
    emit revisionChanged();
}

} // namespace nimbrel
