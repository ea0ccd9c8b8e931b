// Adventure set-up, the favoured biome's rotation and the grants the other rules share.
#include "PokemonKit/PokemonAdventureRules.h"

#include "PokemonKit/PokemonProgress.h"

#include <algorithm>

namespace nimbrel {

// The size test runs first, so the catalogue is searched only for an id that could lower the
// result. A line of 1, 2 and 3 in a catalogue without 1 gives 2.
qint64 candyFamily(const PokemonSpecies& species, const PokemonCatalog& catalog) {
    std::optional<qint64> smallest;
    for (qint64 id : species.evolutionIDs) {
        if ((!smallest || id < *smallest) && findSpecies(catalog, id))
            smallest = id;
    }
    return smallest.value_or(species.id);
}

void PokemonProgress::prepareAdventure(const PokemonCatalog& catalog, PokemonDate now,
                                       PokemonRandomGenerator& random, UuidSource& uuids) {
    // An empty catalogue or a time that is not finite leaves the flag unset, so a later call can
    // still do the set-up. Once it is set, repeated calls change nothing.
    if (adventure.initialized || catalog.isEmpty() || !now.isFinite())
        return;
    adventure.initialized = true;
    adventure.berries = adventureRules::kStartingBerries;
    adventure.evolutionStones = adventureRules::kStartingStones;

    // Grants add up per family: two variants of one line with 2 and 1 copies give 3 * 2 + 3 * 1 =
    // 9 candy. Catches whose species the catalogue lacks earn none.
    for (const PokemonCatch& c : caught) {
        if (const PokemonSpecies* s = findSpecies(catalog, c.pokemon.speciesID))
            grantCandy(candyFamily(*s, catalog), adventureRules::kStartingCandyPerCopy * c.count);
    }

    // The egg takes its random draws before the biome does; swapping the two steps would change
    // the outcome for a given random sequence.
    if (std::optional<PokemonEgg> egg = makeEgg(catalog, random, uuids)) {
        adventure.eggs = {*egg};
        adventure.incubating = egg->id;
    }

    // A new adventure's change time lies in the distant past, so this always picks a biome.
    refreshBiome(now, random);
}

void PokemonProgress::refreshBiome(PokemonDate now, PokemonRandomGenerator& random) {
    if (!now.isFinite() || now < adventure.biomeChangesAt)
        return;
    QList<PokemonBiome> others = allCases<PokemonBiome>();
    // Taking out the current biome first means a refresh always moves to a different one.
    others.removeAll(adventure.biome);
    adventure.biome = others[static_cast<qsizetype>(
        boundedDraw(random, static_cast<std::uint64_t>(others.size())))];
    // The next change counts from now, not from the missed time, so a long absence causes one
    // change rather than several.
    adventure.biomeChangesAt = now.addingSeconds(adventureRules::kBiomeRotationSeconds);
}

qint64 PokemonProgress::familyCandy(const PokemonSpecies& species,
                                    const PokemonCatalog& catalog) const {
    return adventure.candy.value(candyKey(candyFamily(species, catalog)), 0);
}

void PokemonProgress::grantBalls(PokemonBall ball, qint64 count) {
    if (ball == PokemonBall::poke || count <= 0)
        return;
    const QString key = rawValue(ball);
    // Both tallies rise together under one key: what is held, and how much of it came from
    // rewards.
    ballInventory[key] += count;
    adventure.rewardBalls[key] += count;
}

void PokemonProgress::grantCandy(qint64 family, qint64 count) {
    // Returning here also keeps the subscript below from creating an entry of 0.
    if (count <= 0)
        return;
    adventure.candy[candyKey(family)] += count;
}

std::optional<PokemonEgg> PokemonProgress::makeEgg(const PokemonCatalog& catalog,
                                                   PokemonRandomGenerator& random,
                                                   UuidSource& uuids) const {
    const qint64 open = unlockedGeneration(catalog);
    QList<const PokemonSpecies*> candidates;
    for (const PokemonSpecies& s : catalog) {
        // Only species that start their line, are not legendary and belong to an open generation
        // can hatch. The egg is returned, not stored; that is left to the caller.
        if (!s.legendary && !s.evolvesFrom && s.generation <= open)
            candidates.append(&s);
    }
    if (candidates.isEmpty())
        return std::nullopt;
    const PokemonSpecies& chosen = *candidates[static_cast<qsizetype>(
        boundedDraw(random, static_cast<std::uint64_t>(candidates.size())))];
    const bool shiny = boundedDraw(random, adventureRules::kEggShinyOdds) == 0;
    // A capture rate of 99 needs 10 catches, a rate of 100 only 5.
    const qint64 catches = chosen.captureRate < adventureRules::kHardEggCaptureRate
                               ? adventureRules::kHardEggCatches
                               : adventureRules::kEasyEggCatches;
    return PokemonEgg(PokemonIdentity{chosen.id, shiny}, catches, uuids);
}

void PokemonProgress::advanceResearch(PokemonResearch kind) {
    for (PokemonResearchCard& card : adventure.research) {
        if (card.kind == kind) {
            // Progress stops at the target, so a types card at 3 stays at 3.
            card.progress = std::min(card.progress + 1, target(kind));
            return;
        }
    }
}

void PokemonProgress::obtain(const PokemonIdentity& pokemon, PokemonDate now) {
    adventure.bonusObtained += 1;
    if (PokemonCatch* c = findCatch(pokemon)) {
        c->count += 1;
        // Taking the later date keeps the record from moving backwards when now is earlier than
        // the stored catch.
        c->latestCaught = std::max(c->latestCaught, now);
    } else {
        caught.append(PokemonCatch{pokemon, 1, now, now});
    }
}

} // namespace nimbrel
