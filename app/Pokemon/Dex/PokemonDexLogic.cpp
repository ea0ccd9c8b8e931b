/*
 * Turns the stored progress, the species catalogue and the current encounter into the lists,
 * counts and sentences that the Pokédex views show. The functions keep no state and change nothing
 * they are given, so they can be called in any order and as often as a view redraws. Collection
 * entries run through the search first and then a filter per variant, while the summary and footer
 * functions pick one wording from several cases whose order matters.
 */
#include "app/Pokemon/Dex/PokemonDexLogic.h"

#include "app/Localization/L10n.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Store/PokemonStore.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace nimbrel::PokemonDex {

// The order of the checks is the ranking: with a detail open and the gift sheet showing, the gift
// sheet wins, and the detail is back once the sheet closes.
MainArea mainArea(bool showingGifts, bool celebrating, bool detailOpen) {
    if (showingGifts)
        return MainArea::gifts;
    if (celebrating)
        return MainArea::celebration;
    if (detailOpen)
        return MainArea::detail;
    return MainArea::section;
}

bool searchMatches(const PokemonSpecies& species, const QString& search) {
    if (search.isEmpty())
        return true;
    // Letter case is folded through the user's locale; accents stay significant.
    const QLocale locale;
    if (locale.toLower(species.name).contains(locale.toLower(search)))
        return true;
    // The id is matched as plain digits anywhere in the number: "25" finds 25, 125 and 250. The
    // zero-padded form from dexNumber() is not searched, so "0025" does not find 25.
    return QString::number(species.id).contains(search);
}

namespace {

bool passesFilter(const PokemonProgress& progress, const PokemonIdentity& variant, int filter) {
    switch (filter) {
    case int(Filter::all):
        return true;
    case int(Filter::caught):
        return progress.owns(variant);
    case int(Filter::shiny):
        return variant.shiny;
    case int(Filter::notCaught):
        return !progress.owns(variant);
    // An unknown filter value lets nothing through, so the grid is empty rather than unfiltered.
    default:
        return false;
    }
}

} // namespace

QList<PokemonIdentity> entries(const PokemonProgress& progress, const PokemonCatalog& catalog,
                               qint64 generation, int filter, const QString& search) {
    QList<PokemonIdentity> out;
    for (const PokemonSpecies& species : catalog) {
        if (species.generation != generation || !searchMatches(species, search))
            continue;
        const PokemonIdentity normal{species.id, false};
        const PokemonIdentity shiny{species.id, true};
        if (passesFilter(progress, normal, filter))
            out.append(normal);
        // A shiny is listed only once owned, whatever the filter. So "all" does not reveal
        // uncaught shinies, "shiny" means caught shinies, and "not caught" can only hold normal
        // variants.
        if (progress.owns(shiny) && passesFilter(progress, shiny, filter))
            out.append(shiny);
    }
    return out;
}

qint64 generationTotal(const PokemonCatalog& catalog, qint64 generation) {
    return std::count_if(catalog.begin(), catalog.end(), [generation](const PokemonSpecies& s) {
        return s.generation == generation;
    });
}

GenerationSummary generationSummary(const PokemonProgress& progress, const PokemonCatalog& catalog,
                                    qint64 generation) {
    GenerationSummary s;
    // The highest open generation decides the wording below: with 3 unlocked, generation 4 is
    // locked, 2 says that 3 is unlocked, and 3 tells how many are still to catch.
    const qint64 unlocked = progress.unlockedGeneration(catalog);
    s.caught = progress.count(generation, catalog);
    s.total = generationTotal(catalog, generation);
    // At least 1 in the divisor keeps a generation without species at 0 instead of 0/0, which
    // would be NaN.
    s.fraction = double(s.caught) / double(std::max<qint64>(s.total, 1));
    // Locked is tested before the final generation, so 9 gets its closing text only once it is
    // open. That case must in turn come before the last two, which speak of a next generation.
    s.locked = unlocked < generation;
    if (s.locked)
        s.status = L(QStringLiteral("pokemon.genLocked"), {generation});
    else if (generation == 9)
        s.status = L(QStringLiteral("pokemon.finalGen"));
    else if (generation < unlocked)
        s.status = L(QStringLiteral("pokemon.genUnlocked"), {generation + 1});
    else
        s.status = L(QStringLiteral("pokemon.moreToUnlock"),
                     {progress.remainingToUnlock(generation, catalog)});
    s.count = QStringLiteral("%1 / %2").arg(s.caught).arg(s.total);
    return s;
}

QString targetText(const PokemonStore& store, qint64 target) {
    // A target can be missing from the catalogue, so its id stands in for the name.
    const PokemonSpecies* species = store.species(target);
    const QString name = species ? species->name : QStringLiteral("#") + QString::number(target);
    return L(QStringLiteral("pokemonViews.tracking"), {name});
}

PokemonRarity cardRarity(const PokemonSpecies* species, bool shiny) {
    if (!species)
        return PokemonRarity::common;
    return species->rarity(shiny);
}

QString dexNumber(qint64 speciesID) {
    // Four is the least width, not a limit: 25 becomes "#0025", and longer numbers are kept whole.
    return QStringLiteral("#%1").arg(speciesID, 4, 10, QLatin1Char('0'));
}

double trackFill(double fraction) {
    // A NaN fails every comparison and ends empty, as a negative share does.
    if (!(fraction >= 0))
        return 0;
    return std::min(fraction, 1.0);
}

QString speciesCounter(const PokemonProgress& progress, qsizetype catalogSize) {
    return L(QStringLiteral("pokemon.speciesCounter"),
             {progress.uniqueSpeciesCount(), qint64(catalogSize)});
}

qint64 shinyTotal(const PokemonProgress& progress) {
    // Adds up copies, not records: shiny records with counts 2 and 3 give 5.
    qint64 total = 0;
    for (const PokemonCatch& record : progress.caught)
        if (record.pokemon.shiny)
            total += record.count;
    return total;
}

QString ballStock(const PokemonProgress& progress, PokemonBall ball) {
    if (ball == PokemonBall::poke)
        return QStringLiteral("∞");
    return QStringLiteral("×") + QString::number(progress.quantity(ball));
}

FooterStatus footerStatus(const PokemonStore& store) {
    FooterStatus status;
    const auto& encounter = store.encounter();
    // Without an encounter only the place is filled. A chosen terrain names the place, and with
    // "all" the adventure's current biome does.
    if (!encounter) {
        const PokemonProgress& p = store.progress();
        const QString place =
            p.terrain != PokemonTerrain::all
                ? terrainTitle(p.terrain)
                : L(QStringLiteral("pokemon.journey.biome.") + rawValue(p.adventure.biome));
        status.place = L(QStringLiteral("pokemon.journey.exploring"), {place});
        return status;
    }
    // An encounter with a stone id is for a Mega Stone and takes the stone's name. An id that the
    // mega catalogue lacks leaves this empty, and the name falls back to the species.
    std::optional<QString> stoneName;
    if (encounter->stoneID) {
        for (const PokemonMegaStone& stone : store.megaCatalog()) {
            if (stone.id == *encounter->stoneID) {
                stoneName = stone.name;
                break;
            }
        }
    }
    if (stoneName)
        status.name = *stoneName;
    else if (const PokemonSpecies* species = store.species(encounter->pokemon.speciesID))
        status.name = species->name;
    else
        status.name = QStringLiteral("Pokémon");
    QString phase;
    switch (encounter->phase) {
    case PokemonEncounter::Phase::waiting:
        phase = L(QStringLiteral("pokemon.onDesktop"));
        break;
    case PokemonEncounter::Phase::throwing:
        phase = L(QStringLiteral("pokemon.throwing"));
        break;
    case PokemonEncounter::Phase::caught:
        // The same phase ends either kind of encounter, so the stone id picks between the stone
        // text and the catch text.
        phase = encounter->stoneID ? L(QStringLiteral("pokemon.stoneCollected"))
                                   : L(QStringLiteral("pokemon.success"));
        break;
    case PokemonEncounter::Phase::escaped:
        phase = L(QStringLiteral("pokemon.escaped"));
        break;
    }
    status.phase = QStringLiteral("· ") + phase;
    return status;
}

QList<PokemonCatch> historyRows(const PokemonProgress& progress) {
    // Sorts a copy, leaving the order of the stored record alone. The stable sort is what keeps
    // records with equal dates in that order.
    QList<PokemonCatch> rows = progress.caught;
    std::stable_sort(rows.begin(), rows.end(), [](const PokemonCatch& a, const PokemonCatch& b) {
        return a.latestCaught > b.latestCaught;
    });
    return rows;
}

QString historyCount(const PokemonCatch& record) {
    return (record.pokemon.shiny ? QStringLiteral("✦ Shiny ×") : QStringLiteral("×")) +
           QString::number(record.count);
}

QString stonesLine(const PokemonProgress& progress, qsizetype megaCatalogSize) {
    return L(QStringLiteral("pokemon.stonesStats"),
             {qint64(progress.megaStones.size()), qint64(megaCatalogSize)});
}

QString statisticsSpecies(const PokemonProgress& progress, qsizetype catalogSize) {
    return L(QStringLiteral("pokemon.speciesOfTotal"),
             {progress.uniqueSpeciesCount(), qint64(catalogSize)});
}

} // namespace nimbrel::PokemonDex
