// Eggs in the incubator and hatching, and what a wild catch pays besides the catch itself.
#include "PokemonKit/PokemonEggRules.h"

#include "PokemonKit/PokemonAdventureRules.h"
#include "PokemonKit/PokemonProgress.h"
#include "PokemonKit/PokemonValidation.h"

#include <algorithm>

namespace nimbrel {

using namespace eggs;

bool PokemonProgress::incubate(const QUuid& eggID) {
    const auto& held = adventure.eggs;
    if (std::none_of(held.begin(), held.end(), [&](const PokemonEgg& e) { return e.id == eggID; }))
        return false;
    adventure.incubating = eggID;
    return true;
}

std::optional<PokemonIdentity> PokemonProgress::hatch(const QUuid& eggID, PokemonDate now) {
    QList<PokemonEgg>& held = adventure.eggs;
    const auto egg =
        std::find_if(held.begin(), held.end(), [&](const PokemonEgg& e) { return e.id == eggID; });
    // The hatched copy's catch record takes `now`, which the save must be able to hold.
    if (egg == held.end() || !egg->ready() || !now.isFinite())
        return std::nullopt;
    const PokemonIdentity pokemon = egg->pokemon;
    held.erase(egg);
    obtain(pokemon, now);
    adventure.hatched += 1;
    advanceGoal(PokemonGoalKind::hatch);
    if (adventure.incubating == eggID) {
        if (held.isEmpty())
            adventure.incubating.reset();
        else
            adventure.incubating = held.front().id;
    }
    return pokemon;
}

void PokemonProgress::rewardWildCatch(const PokemonIdentity& pokemon, const PokemonCatalog& catalog,
                                      std::optional<PokemonBerry> berry) {
    const PokemonSpecies* species = findSpecies(catalog, pokemon.speciesID);
    if (!species)
        return;
    finishLegendCatch(pokemon.speciesID);

    // The album lure has done its work once the lured album is complete.
    if (goals.lureAlbum &&
        albumCount(*goals.lureAlbum) == nimbrel::species(*goals.lureAlbum).size() &&
        goals.lureRemaining > 0) {
        goals.lureRemaining = 0;
        goals.lureAlbum.reset();
    }

    advanceGoal(PokemonGoalKind::catches, species);
    advanceGoal(PokemonGoalKind::terrain, species);

    // An incubator id that names no held egg counts nothing.
    QList<PokemonEgg>& held = adventure.eggs;
    const auto incubated = std::find_if(held.begin(), held.end(), [&](const PokemonEgg& e) {
        return adventure.incubating == e.id;
    });
    if (incubated != held.end())
        incubated->caughtCount = std::min(incubated->caughtCount + 1, incubated->requiredCatches);

    grantCandy(candyFamily(*species, catalog),
               berry == PokemonBerry::pinap ? kPinapCatchCandy : kCatchCandy);
    advanceResearch(PokemonResearch::catches);

    // Only the eighteen type names count: the save check allows no other, so one odd type in
    // the catalogue would otherwise make every later save fail.
    for (const QString& type : species->types) {
        if (isPokemonTypeName(type))
            adventure.researchTypes.insert(type);
    }
    const auto typesCard =
        std::find_if(adventure.research.begin(), adventure.research.end(),
                     [](const PokemonResearchCard& c) { return c.kind == PokemonResearch::types; });
    if (typesCard != adventure.research.end()) {
        const qint64 distinct = std::min<qint64>(
            static_cast<qint64>(adventure.researchTypes.size()), target(PokemonResearch::types));
        // The card follows the number of types, but never drops below what it already shows:
        // a claimed card must stay complete for the save check.
        typesCard->progress = std::max(typesCard->progress, distinct);
    }
}

} // namespace nimbrel
