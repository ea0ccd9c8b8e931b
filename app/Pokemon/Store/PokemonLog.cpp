/*
 * Defines the logging category that the game's messages go through.
 */
#include "app/Pokemon/Store/PokemonLog.h"

namespace nimbrel {
Q_LOGGING_CATEGORY(lcPokemon, "nimbrel.pokemon")
} // namespace nimbrel
