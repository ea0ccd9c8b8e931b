/*
 * Maps each terrain to a set of type names and tests a species against it, one shared name being
 * enough for a match.
 */
#include "PokemonKit/PokemonTerrain.h"

namespace nimbrel {

// The names must be spelled as in the species' types, because matches compares them exactly.
QStringList types(PokemonTerrain terrain) {
    switch (terrain) {
    case PokemonTerrain::all:
        return {};
    case PokemonTerrain::water:
        return {QStringLiteral("water")};
    case PokemonTerrain::forest:
        return {QStringLiteral("grass"), QStringLiteral("bug"), QStringLiteral("fairy")};
    case PokemonTerrain::mountain:
        return {QStringLiteral("rock"), QStringLiteral("ground"), QStringLiteral("ice"),
                QStringLiteral("steel")};
    case PokemonTerrain::cave:
        return {QStringLiteral("ghost"), QStringLiteral("dark"), QStringLiteral("psychic"),
                QStringLiteral("poison")};
    case PokemonTerrain::meadow:
        return {QStringLiteral("normal"), QStringLiteral("electric"), QStringLiteral("flying"),
                QStringLiteral("fighting"), QStringLiteral("dragon")};
    case PokemonTerrain::volcano:
        return {QStringLiteral("fire")};
    }
    return {};
}

bool matches(PokemonTerrain terrain, const PokemonSpecies& species) {
    // This case has to come first: types answers an empty list for it, and the loop below would
    // then match nothing.
    if (terrain == PokemonTerrain::all)
        return true;
    const QStringList own = types(terrain);
    // For water and rock types, both the water and the mountain terrain match. A species without
    // types matches just the unfiltered case.
    for (const QString& t : species.types) {
        if (own.contains(t))
            return true;
    }
    return false;
}

} // namespace nimbrel
