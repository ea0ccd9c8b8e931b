#pragma once

#include "PokemonKit/PokemonSpecies.h"

#include <QByteArray>

namespace nimbrel {

// The game's two catalogues, decoded.
struct PokemonCatalogues {
    PokemonCatalog species;
    PokemonMegaCatalog mega;
};

// Decodes both catalogues. One that does not decode comes back empty, with a warning: the
// game then runs without it.
PokemonCatalogues decodePokemonCatalogues(const QByteArray& species, const QByteArray& mega);

// The catalogues bundled with the program. Decoding them takes tens of milliseconds, which
// the start-up would otherwise spend before the island first shows, so the application
// starts the work on a worker thread early and the store picks the result up.
namespace bundledPokemonCatalogues {
// Starts decoding on a worker thread; a second call does nothing. Main thread.
void preload();
// The bundled catalogues: those the preload decoded (waiting for it if it still runs),
// else decoded now. Main thread.
PokemonCatalogues take();
} // namespace bundledPokemonCatalogues

} // namespace nimbrel
