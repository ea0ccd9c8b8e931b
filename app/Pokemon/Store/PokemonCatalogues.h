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

// The catalogues bundled with the program. Decoding them takes milliseconds, which the
// start-up spends on a worker thread once the island first shows (nothing it draws needs
// them), and the store picks the result up.
namespace bundledPokemonCatalogues {
// Starts decoding on a worker thread; a second call does nothing. Main thread.
void preload();
// The bundled catalogues: those the preload decoded (waiting for it if it still runs),
// else decoded now. Main thread.
PokemonCatalogues take();
} // namespace bundledPokemonCatalogues

} // namespace nimbrel
