/*
 * Turns the save record and a time given by the caller into what the trips page shows and allows.
 * Nothing here holds state: the functions read their arguments and return new values, and the one
 * change to the save goes through the store in `resolveChoice`. `claimable` joins the two tests a
 * claim needs, the time from `back` and the room from `eggBagFull`. The clock is a parameter
 * throughout, so a caller should pass the same `now` to functions whose answers must agree.
 */
#include "app/Pokemon/Journey/PokemonTripsLogic.h"

#include "PokemonKit/PokemonExpeditionRules.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Journey/PokemonJourneyModel.h"
#include "app/Pokemon/Store/PokemonStore.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::PokemonTrips {

QString typeLine(PokemonBiome biome) {
    QStringList keys = types(biome);
    std::sort(keys.begin(), keys.end());
    QStringList names;
    for (const QString& key : keys)
        names.append(L(QStringLiteral("pokemon.type.") + key));
    return names.join(QStringLiteral(" · "));
}

QString hoursText(PokemonBiome biome) {
    return L(QStringLiteral("pokemon.journey.hours"), {QString::number(hours(biome))});
}

QList<PokemonIdentity> toggled(QList<PokemonIdentity> party, const PokemonIdentity& pokemon) {
    // Membership is tested before the size, so a full party can still lose a member. `party` is a
    // by-value copy; the caller must store the result.
    if (party.contains(pokemon)) {
        party.removeAll(pokemon);
        return party;
    }
    if (party.size() >= kMaxParty)
        return party;
    party.append(pokemon);
    return party;
}

double fraction(const PokemonExpedition& trip, PokemonDate now) {
    const double length =
        trip.readyAt.secondsSinceReference() - trip.startedAt.secondsSinceReference();
    // A trip has whole hours; a record without any length counts as back.
    if (!(length > 0))
        return 1;
    // Two-hour trip, 1800 s in: 1800 / 7200 = 0.25. A `now` before the start gives a negative
    // share, since nothing is clamped here.
    return (now.secondsSinceReference() - trip.startedAt.secondsSinceReference()) / length;
}

bool back(const PokemonExpedition& trip, PokemonDate now) {
    return now >= trip.readyAt;
}

bool eggBagFull(const PokemonProgress& progress) {
    const auto& trip = progress.adventure.expedition;
    // The trip is tested before its reward is read. A trip without an egg is never held up,
    // however many eggs there are.
    return trip && trip->reward.egg && progress.adventure.eggs.size() >= expeditions::kMaxEggs;
}

bool claimable(const PokemonProgress& progress, PokemonDate now) {
    const auto& trip = progress.adventure.expedition;
    return trip && back(*trip, now) && !eggBagFull(progress);
}

QString countdown(const PokemonExpedition& trip, PokemonDate now) {
    const double left = trip.readyAt.secondsSinceReference() - now.secondsSinceReference();
    // Past the return the difference is negative and is held at 0. A remainder of 0.2 s rounds up
    // to 1.
    const qint64 seconds = left > 0 ? qint64(std::ceil(left)) : 0;
    const qint64 h = seconds / 3600;
    // 3723 s gives h = 1, m = 62 % 60 = 2 and s = 3, so "1:02:03"; 245 s gives "4:05". The leading
    // number is never padded.
    const qint64 m = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    const auto two = [](qint64 v) {
        return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    };
    if (h > 0)
        return QString::number(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
    return QString::number(m) + QLatin1Char(':') + two(s);
}

std::optional<Choice> choice(const PokemonProgress& progress) {
    const auto& event = progress.expansion.tripEvent;
    if (!event)
        return std::nullopt;
    Choice c;
    c.id = event->id;
    c.title =
        L(QStringLiteral("pokemonViews.trips.choiceTitle"), {PokemonBiomes::title(event->biome)});
    c.explanation = L(QStringLiteral("pokemonViews.trips.choiceText"));
    c.safe = L(QStringLiteral("pokemonViews.trips.safe"));
    c.explore = L(QStringLiteral("pokemonViews.trips.explore"));
    c.canExplore = event->canExplore;
    if (!c.canExplore)
        c.warning = L(QStringLiteral("pokemonViews.trips.exploreWarning"));
    return c;
}

bool resolveChoice(PokemonStore& store, const QUuid& eventID, bool explore) {
    // The rule's own yes or no is returned from the lambda, so `play` learns whether the change
    // was accepted.
    return store.play([&](PokemonProgress& p) { return p.resolveTripEvent(eventID, explore); });
}

QList<PickerCell> pickerCells(const PokemonStore& store, const QList<PokemonIdentity>& offered,
                              bool tripsPage, const QList<PokemonIdentity>& party,
                              PokemonBiome destination) {
    QList<PickerCell> cells;
    cells.reserve(offered.size());
    for (const PokemonIdentity& pokemon : offered) {
        const PokemonSpecies* species = store.species(pokemon.speciesID);
        // For a species the catalogue lacks, a shiny variant keeps just the "✦ " and a normal one
        // has an empty name. The cell is still added, so the result has one cell per offered
        // variant, in the same order.
        QString name = pokemon.shiny ? QStringLiteral("✦ ") : QString();
        if (species)
            name += species->name;
        cells.append({pokemon, name, tripsPage && party.contains(pokemon),
                      tripsPage && species && matches(destination, *species)});
    }
    return cells;
}

} // namespace nimbrel::PokemonTrips
