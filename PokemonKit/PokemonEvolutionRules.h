#pragma once

#include "PokemonKit/PokemonSpecies.h"

#include <cstdint>

namespace nimbrel {

// Evolution and research. The rules are members of PokemonProgress (canEvolve, evolve,
// claimResearch, claimResearchRound, takeResearchEncounter); this header holds what the views
// ask of a catalogue species and the rewards.

// True when the first " / "-separated segment of the species' evolution condition contains
// "Stone" (exact case): only the first way to evolve counts.
bool needsEvolutionStone(const PokemonSpecies& species);
// The family candy that evolving into `target` costs: 25 for a middle form (some species of
// the catalogue evolves from it), 50 for a final form.
qint64 evolutionCandyCost(const PokemonSpecies& target, const PokemonCatalog& catalog);

namespace research {
// A claimed card gives 2 great balls and 1 adventure berry, and a stamp.
inline constexpr qint64 kCardGreatBalls = 2;
inline constexpr qint64 kCardBerries = 1;
// A closed round gives 2 ultra balls, 1 evolution stone and a special Pokémon, shiny at 1 in
// 64, drawn among the legendary and hard-to-catch species of the open generations.
inline constexpr qint64 kRoundUltraBalls = 2;
inline constexpr qint64 kRoundStones = 1;
inline constexpr std::uint64_t kRoundShinyOdds = 64;
inline constexpr qint64 kRareCaptureRate = 45;
} // namespace research

} // namespace nimbrel
