/*
 * Carries one wild encounter from its appearance to a catch or an escape, and draws the species
 * that appears next. The three state changes test the phase before they write anything, so a
 * refused call returns false and leaves the encounter as it was. The draw keeps no state of its
 * own: it works on the caller's pool and sets and advances the caller's generator.
 */
#include "PokemonKit/PokemonEncounter.h"

#include <array>

namespace nimbrel {

PokemonEncounter::PokemonEncounter(const PokemonIdentity& pokemon,
                                   const std::optional<QString>& stoneID, PokemonDate now,
                                   double lifetimeSeconds, UuidSource& uuids)
    : id(uuids.next()), pokemon(pokemon), stoneID(stoneID),
      expiresAt(now.addingSeconds(lifetimeSeconds)) {}

bool PokemonEncounter::selectBerry(std::optional<PokemonBerry> newBerry, PokemonDate now) {
    if (stoneID || phase != Phase::waiting || !(now < expiresAt))
        return false;
    // An empty `newBerry` takes back an earlier choice, and the berry can be changed any number of
    // times while the encounter waits.
    berry = newBerry;
    return true;
}

bool PokemonEncounter::beginThrow(PokemonBall newBall, PokemonDate now) {
    if (phase != Phase::waiting || !(now < expiresAt))
        return false;
    ball = newBall;
    phase = Phase::throwing;
    throwStartedAt = now;
    return true;
}

bool PokemonEncounter::resolve(bool success, PokemonDate now) {
    // Expiry is not tested here: a ball thrown just before `expiresAt` may still land after it.
    if (phase != Phase::throwing)
        return false;
    phase = success ? Phase::caught : Phase::escaped;
    resolvedAt = now;
    return true;
}

namespace PokemonRules {

qint64 withinTierWeight(const PokemonSpecies& species, std::optional<PokemonBiome> biome,
                        bool owned, std::optional<PokemonBiome> lure,
                        std::optional<PokemonBiome> outbreak) {
    qint64 w = 1;
    // An absent biome counts as no match. An unowned species that matches the biome and the lure
    // but no outbreak weighs 3 * 2 * 2 = 12.
    if (biome && matches(*biome, species))
        w *= 3;
    if (!owned)
        w *= 2;
    if (lure && matches(*lure, species))
        w *= 2;
    if (outbreak && matches(*outbreak, species))
        w *= 2;
    return w;
}

std::optional<PokemonIdentity>
choose(const QList<PokemonSpecies>& pool, std::optional<PokemonBiome> biome,
       const std::set<qint64>& ownedSpecies, std::optional<PokemonBiome> lure,
       std::optional<PokemonBiome> outbreak, const std::set<qint64>& preferredSpecies,
       PokemonRandomGenerator& random) {
    const QList<PokemonEncounterTier> tiers = allCases<PokemonEncounterTier>();
    // Indexed by the tier's numeric value, so those values must stay within 0 to 3. The pointers
    // refer into `pool`.
    std::array<QList<const PokemonSpecies*>, 4> groups;
    for (const PokemonSpecies& s : pool)
        groups[static_cast<std::size_t>(s.encounterTier())].append(&s);

    // Empty tiers drop out entirely: their weight goes to no one.
    QList<PokemonEncounterTier> listed;
    std::uint64_t totalWeight = 0;
    for (PokemonEncounterTier tier : tiers) {
        if (!groups[static_cast<std::size_t>(tier)].isEmpty()) {
            listed.append(tier);
            totalWeight += static_cast<std::uint64_t>(weight(tier));
        }
    }
    if (listed.isEmpty())
        return std::nullopt;

    // Walks the tiers, subtracting each weight passed. With weights 5 and 3, a draw of 6 passes
    // the first tier, becomes 1 and picks the second.
    std::uint64_t r = boundedDraw(random, totalWeight);
    PokemonEncounterTier chosenTier = listed.last();
    for (PokemonEncounterTier tier : listed) {
        const auto w = static_cast<std::uint64_t>(weight(tier));
        if (r < w) {
            chosenTier = tier;
            break;
        }
        r -= w;
    }

    const QList<const PokemonSpecies*>& group = groups[static_cast<std::size_t>(chosenTier)];
    QList<std::uint64_t> weights;
    weights.reserve(group.size());
    std::uint64_t totalSpeciesWeight = 0;
    for (const PokemonSpecies* s : group) {
        auto w = static_cast<std::uint64_t>(
            withinTierWeight(*s, biome, ownedSpecies.contains(s->id), lure, outbreak));
        // This factor lies outside withinTierWeight, so a species can reach 24 * 3 = 72 here.
        if (preferredSpecies.contains(s->id))
            w *= 3;
        weights.append(w);
        totalSpeciesWeight += w;
    }

    std::uint64_t s = boundedDraw(random, totalSpeciesWeight);
    const PokemonSpecies* chosen = group.last();
    for (qsizetype i = 0; i < group.size(); ++i) {
        if (s < weights[i]) {
            chosen = group[i];
            break;
        }
        s -= weights[i];
    }

    const bool shiny = boundedDraw(random, 128) == 0;
    return PokemonIdentity{chosen->id, shiny};
}

} // namespace PokemonRules
} // namespace nimbrel
