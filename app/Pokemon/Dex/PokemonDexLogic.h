#pragma once

#include "PokemonKit/PokemonEncounter.h"
#include "PokemonKit/PokemonProgress.h"
#include "PokemonKit/PokemonSpecies.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace nimbrel {

class PokemonStore;

// The Pokédex's rules and texts, worked out afresh from the record and the catalogues on
// every rendering; the views only lay them out.
namespace PokemonDex {

// What the Pokédex's main area shows: the first that holds of gift sheet, celebration,
// detail sheet, else the chosen section.
enum class MainArea { gifts, celebration, detail, section };
MainArea mainArea(bool showingGifts, bool celebrating, bool detailOpen);

// --- Collection --------------------------------------------------------------------------

// The collection's filter chips.
enum class Filter { all = 0, caught = 1, shiny = 2, notCaught = 3 };

// The search text as typed (not trimmed): empty passes everything; otherwise the name
// holds it ignoring letter case (not accents), or the decimal id holds it.
bool searchMatches(const PokemonSpecies& species, const QString& search);
// The variants of one generation that pass the search and the filter, in catalogue order,
// each caught shiny straight after its species' normal variant.
QList<PokemonIdentity> entries(const PokemonProgress& progress, const PokemonCatalog& catalog,
                               qint64 generation, int filter, const QString& search);

struct GenerationSummary {
    bool locked = false;
    QString status;
    qint64 caught = 0;
    qint64 total = 0;
    double fraction = 0;
    QString count; // "12 / 151"
};
GenerationSummary generationSummary(const PokemonProgress& progress, const PokemonCatalog& catalog,
                                    qint64 generation);
// Species of the catalogue in one generation.
qint64 generationTotal(const PokemonCatalog& catalog, qint64 generation);

// The pinned hunt target's button: "Tracking: Pikachu", or "#9999" for an unknown id.
QString targetText(const PokemonStore& store, qint64 target);

// --- Card and track ----------------------------------------------------------------------

// Common for an unknown species, else the species' rarity of the variant.
PokemonRarity cardRarity(const PokemonSpecies* species, bool shiny);
// "#0007", "#12345".
QString dexNumber(qint64 speciesID);
// The track's filled share: the fraction kept in 0…1; negative or not a number is empty.
double trackFill(double fraction);

// --- Header and footer -------------------------------------------------------------------

// "42 / 1025" with the catalogue's own size.
QString speciesCounter(const PokemonProgress& progress, qsizetype catalogSize);
// Copies of every shiny variant ever caught.
qint64 shinyTotal(const PokemonProgress& progress);
// "∞" for the Poké Ball, else "×" and the stock.
QString ballStock(const PokemonProgress& progress, PokemonBall ball);
struct FooterStatus {
    QString name;  // the encounter's name; empty without an encounter
    QString phase; // "· Gotcha!"; empty without an encounter
    QString place; // "Exploring Forest…" without an encounter
};
FooterStatus footerStatus(const PokemonStore& store);

// --- History, stones, statistics ---------------------------------------------------------

// The catch records, newest catch first; equal dates keep the record's order.
QList<PokemonCatch> historyRows(const PokemonProgress& progress);
// "×3", or "✦ Shiny ×3" for a shiny variant.
QString historyCount(const PokemonCatch& record);
// "5/47 Mega Stones collected" with the mega catalogue's own size.
QString stonesLine(const PokemonProgress& progress, qsizetype megaCatalogSize);
// "42/1025" with the catalogue's own size.
QString statisticsSpecies(const PokemonProgress& progress, qsizetype catalogSize);

} // namespace PokemonDex

} // namespace nimbrel
