#pragma once

#include "PokemonKit/PokemonProgress.h"
#include "PokemonKit/PokemonSpecies.h"
#include "tests/PokemonKit/support/PokemonTestPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace nimbrel::test {

// A small invented catalogue in catalogue order: 25 species of generation 1 and 6 of
// generation 2, capture rates on both sides of 45 and 150 (44, 45, 99, 100, 149, 150),
// the line 1 -> 2 -> 3, the stone line 37 -> 38 ("Fire Stone"), the legends 144-146, and every
// one of the eighteen type names (so every terrain and biome has species).
const PokemonCatalog& speciesFixture();
// Two mega stones: "thornite" for species 3 and "wyrmite" for species 147.
const PokemonMegaCatalog& megaFixture();

// The fixture entry with this id (the test fails when there is none).
const PokemonSpecies& speciesById(qint64 id);

// A catalogue entry with the given essentials; the rest as a decoded entry would default.
PokemonSpecies makeSpecies(qint64 id, const QStringList& types, qint64 captureRate,
                           qint64 generation = 1, bool legendary = false);

// Gives the record `count` copies of a variant the way wild catches would: the catch record
// and the attempts that account for it.
void addCatches(PokemonProgress& progress, const PokemonIdentity& pokemon, qint64 count,
                PokemonDate when = PokemonDate(1000.0));

// Records with every optional field set and every collection non-empty, for round trips and
// strict-decoding tables. They are not meant to pass the consistency checks.
PokemonAdventure populatedAdventure(UuidSource& uuids);
PokemonExpansion populatedExpansion(UuidSource& uuids);
PokemonGoals populatedGoals();
PokemonProgress populatedProgress(UuidSource& uuids);

// Whether the record passes the whole-record check against the species catalogue (the
// fixture unless given) and the fixture's mega stones; a failure names the part of the record
// that failed (the check itself names none).
testing::AssertionResult passesValidation(const PokemonProgress& progress,
                                          const PokemonCatalog& catalog = speciesFixture());

} // namespace nimbrel::test
