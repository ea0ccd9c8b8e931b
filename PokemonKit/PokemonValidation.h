#pragma once

#include "PokemonKit/PokemonSpecies.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <set>

namespace nimbrel {

// The consistency checks of the save record. The checks are members of PokemonProgress
// (validated, validAdventure, validExpansion, validGoals, and validGifts with the gift rules);
// this header holds their bounds and the catalogue summaries they take.

namespace validation {
// Every counter and amount of the adventure and the goals stays within this.
inline constexpr qint64 kMaxCounter = 1'000'000'000;
inline constexpr qsizetype kMaxEggs = 6;
inline constexpr qsizetype kMaxFocusReceipts = 128;
inline constexpr qsizetype kMaxCompanions = 6;
inline constexpr qsizetype kMaxTrails = 3;
inline constexpr qint64 kMaxTrailEncounters = 1'000'000;
// A boost (lure, outbreak) and the album lure last at most this many wild encounters.
inline constexpr qint64 kMaxBoostEncounters = 10;
inline constexpr qsizetype kMaxGoalTasks = 3;
inline constexpr qsizetype kMaxJournalDays = 7;
// The gym battle's bounds: damage per attack, a fighter's hit points, attacks per battle.
inline constexpr qint64 kMinGymDamage = 5;
inline constexpr qint64 kMaxGymDamage = 300;
inline constexpr qint64 kMaxGymHP = 315;
inline constexpr qsizetype kMaxGymTurns = 120;
} // namespace validation

// The eighteen type names as the catalogue writes them, lower case. The research round's
// types may hold only these.
const QStringList& pokemonTypeNames();
bool isPokemonTypeName(QStringView name);

// The catalogue summaries that `validated` takes: the species ids, and each mega stone's id
// with the species it belongs to (the first stone of an id wins, as lookups by id do).
std::set<qint64> validSpeciesIDs(const PokemonCatalog& catalog);
QMap<QString, qint64> validMegaStoneIDs(const PokemonMegaCatalog& catalog);

} // namespace nimbrel
