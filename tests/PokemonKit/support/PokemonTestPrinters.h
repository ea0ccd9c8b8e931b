#pragma once

#include "tests/support/QtPrinters.h"

#include "PokemonKit/PokemonDate.h"
#include "PokemonKit/PokemonSpecies.h"

#include <QString>

#include <ostream>

// Readable failure messages for the values the game tests compare most. Every test file of
// a suite includes this (directly or through the other support headers): a file that compares
// QStrings without it would instantiate the printer without it, and the linker may keep that
// instantiation for the whole program. The QString printer comes from QtPrinters.h.

namespace nimbrel {
inline void PrintTo(const PokemonIdentity& identity, std::ostream* os) {
    *os << identity.id().toStdString();
}
inline void PrintTo(const PokemonDate& date, std::ostream* os) {
    *os << "date(" << date.secondsSinceReference() << ")";
}
} // namespace nimbrel
