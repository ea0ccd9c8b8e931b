#pragma once

#include "PokemonKit/PokemonEnum.h"
#include "PokemonKit/PokemonSpecies.h"

#include <QStringList>

namespace nimbrel {

// The terrain filter of wild encounters. The six filtering terrains share the eighteen type
// names out among them, each name in exactly one set; `all` filters nothing.
enum class PokemonTerrain { all, water, forest, mountain, cave, meadow, volcano };
template <> struct PokemonTextEnum<PokemonTerrain> {
    static constexpr std::array cases{std::pair{PokemonTerrain::all, "all"},
                                      std::pair{PokemonTerrain::water, "water"},
                                      std::pair{PokemonTerrain::forest, "forest"},
                                      std::pair{PokemonTerrain::mountain, "mountain"},
                                      std::pair{PokemonTerrain::cave, "cave"},
                                      std::pair{PokemonTerrain::meadow, "meadow"},
                                      std::pair{PokemonTerrain::volcano, "volcano"}};
};

QStringList types(PokemonTerrain terrain);
// Always true for `all`; otherwise true when the species has one of the terrain's types.
bool matches(PokemonTerrain terrain, const PokemonSpecies& species);

} // namespace nimbrel
