#pragma once

#include "PokemonKit/PokemonProgress.h"

namespace nimbrel {

class PokemonStore;

// A sample game some days in, for the developer sheets and the checks that draw the game's
// screens with content: half of generation 1 with a few shiny ones, a tracked album with its
// lure running, a named buddy with hearts, a research round part done, an egg incubating and
// one ready, and a trip in the state asked for.
namespace PokemonSampleGame {

// What the trips page shows (`planning`: no trip and no event, so the page offers a new one).
enum class Trip { underWay, finished, event, planning };

// `store`'s progress with the sample game laid over it, dated from the store's clock.
PokemonProgress progress(const PokemonStore& store, Trip trip);

} // namespace PokemonSampleGame
} // namespace nimbrel
