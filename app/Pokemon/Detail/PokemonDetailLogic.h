#pragma once

#include "PokemonKit/PokemonBall.h"
#include "PokemonKit/PokemonProgress.h"
#include "PokemonKit/PokemonSpecies.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace nimbrel {

// Rules of the species detail sheet, the ball bag and the catch-rate card, kept out of QML.

// One member of an evolution family and how many steps it lies below its root.
struct PokemonFamilyMember {
    const PokemonSpecies* species = nullptr;
    int depth = 0;
};
// The family of `species` in display order: roots in the order of its `evolutionIDs`, each
// member before its descendants, siblings by ascending number. Numbers the catalogue lacks
// are skipped, each member appears once, and members only a cycle reaches are left out.
QList<PokemonFamilyMember> evolutionFamily(const PokemonSpecies* species,
                                           const PokemonCatalog& catalog);

// The rarity the sheet shows: common for a species the catalogue lacks, else the species'
// own rule (shiny first).
PokemonRarity detailRarity(const PokemonSpecies* species, bool shiny);
// The base catch chance as a whole percentage; 0 without a species.
int catchChancePercent(const PokemonSpecies* species);
// "#0025 · GEN 1" (generation 1 when the species is unknown).
QString numberLine(qint64 speciesID, const PokemonSpecies* species);
// "#0025"; longer numbers in full.
QString speciesNumber(qint64 speciesID);
// "0.7 m" and "6.9 kg" whatever the user's locale.
QString heightText(double metres);
QString weightText(double kilograms);

// The species this one can evolve into: catalogue order, legendary ones left out.
QList<const PokemonSpecies*> evolutionTargets(qint64 speciesID, const PokemonCatalog& catalog);

// --- The catch-rate card ------------------------------------------------------------------
struct PokemonBalanceRow {
    PokemonEncounterTier tier;
    QString share;              // "60.0%"
    QList<QString> ballChances; // Poké, Great, Ultra
};
// One row per tier, in tier order, for the record's terrain and open generations.
QList<PokemonBalanceRow> balanceRows(const PokemonProgress& progress,
                                     const PokemonCatalog& catalog);
// "57.7%"
QString percentText(double fraction);

// --- The ball bag -------------------------------------------------------------------------
namespace ballbag {
inline constexpr qint64 kMaxBatches = 1'000'000;
// Catch records that can give copies up: not shiny, at least two owned; non-legendary
// species first, then by ascending number.
QList<PokemonIdentity> eligible(const PokemonProgress& progress, const PokemonCatalog& catalog);
// What the bag ticks when it comes on screen: every eligible variant of a species that is
// not legendary (one the catalogue lacks counts as not legendary).
QSet<PokemonIdentity> defaultDonors(const QList<PokemonIdentity>& eligible,
                                    const PokemonCatalog& catalog);
// Copies the ticked, still eligible donors can give up.
qint64 selectedSpareCount(const PokemonProgress& progress, const QList<PokemonIdentity>& eligible,
                          const QSet<PokemonIdentity>& donors);
// How many batches of the offer those copies pay for, at most kMaxBatches.
qint64 maxBatches(qint64 spareCount, PokemonBall offer);
// The batch count after the maximum changed: lowered to it, never raised, never below 1.
qint64 clampBatches(qint64 batches, qint64 newMaximum);
// The donors in eligible order that are ticked: the list the plan walks.
QList<PokemonIdentity> donorList(const QList<PokemonIdentity>& eligible,
                                 const QSet<PokemonIdentity>& donors);
} // namespace ballbag

} // namespace nimbrel
