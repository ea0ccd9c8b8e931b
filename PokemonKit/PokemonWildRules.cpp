// The biome lure, the outbreak, and which wild Pokémon comes next.
#include "PokemonKit/PokemonWildRules.h"

#include "PokemonKit/PokemonEncounter.h"
#include "PokemonKit/PokemonProgress.h"

#include <algorithm>

namespace nimbrel {

namespace {

std::optional<PokemonBiome> boostBiome(const std::optional<PokemonEncounterBoost>& boost) {
    return boost ? std::optional(boost->biome) : std::nullopt;
}

// The adventure's biome steers encounters only while the player chose no terrain.
std::optional<PokemonBiome> favouredBiome(const PokemonProgress& p) {
    return p.terrain == PokemonTerrain::all ? std::optional(p.adventure.biome) : std::nullopt;
}

// One drawn encounter used up; the boost ends with its last one.
void countDown(std::optional<PokemonEncounterBoost>& boost) {
    if (!boost)
        return;
    boost->remaining -= 1;
    if (boost->remaining <= 0)
        boost.reset();
}

} // namespace

bool PokemonProgress::activateLure(PokemonBiome biome) {
    if (expansion.lure || adventure.berries < wildRules::kLureBerryCost)
        return false;
    adventure.berries -= wildRules::kLureBerryCost;
    expansion.lure = PokemonEncounterBoost{biome, wildRules::kBoostEncounters};
    return true;
}

bool PokemonProgress::activateOutbreak(PokemonBiome biome, PokemonDate now) {
    if (!now.isFinite() || expansion.outbreak)
        return false;
    if (expansion.outbreakAvailableAt && now < *expansion.outbreakAvailableAt)
        return false;
    expansion.outbreak = PokemonEncounterBoost{biome, wildRules::kBoostEncounters};
    expansion.outbreakAvailableAt = now.addingSeconds(wildRules::kOutbreakCooldownSeconds);
    return true;
}

qint64 PokemonProgress::encounterWeight(const PokemonSpecies& species) const {
    const bool owned = std::any_of(caught.begin(), caught.end(), [&](const PokemonCatch& c) {
        return c.pokemon.speciesID == species.id;
    });
    return PokemonRules::withinTierWeight(species, favouredBiome(*this), owned,
                                          boostBiome(expansion.lure),
                                          boostBiome(expansion.outbreak));
}

std::optional<PokemonIdentity> PokemonProgress::nextWildEncounter(const PokemonCatalog& catalog,
                                                                  PokemonRandomGenerator& random) {
    std::set<qint64> owned;
    for (const PokemonCatch& c : caught)
        owned.insert(c.pokemon.speciesID);
    const std::set<qint64> preferred = albumLureTargets(catalog);

    const std::optional<PokemonIdentity> drawn = PokemonRules::choose(
        encounterPool(catalog), favouredBiome(*this), owned, boostBiome(expansion.lure),
        boostBiome(expansion.outbreak), preferred, random);
    if (!drawn)
        return std::nullopt;

    // Every drawn encounter uses up a charge, whatever becomes of it.
    countDown(expansion.lure);
    countDown(expansion.outbreak);
    if (!preferred.empty()) {
        // Targets exist only while the count is above 0, so it ends exactly at 0.
        goals.lureRemaining -= 1;
        if (goals.lureRemaining == 0)
            goals.lureAlbum.reset();
    }
    return drawn;
}

} // namespace nimbrel
