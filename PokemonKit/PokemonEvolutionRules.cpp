// Evolution for candy and stones, and the research cards round by round.
#include "PokemonKit/PokemonEvolutionRules.h"

#include "PokemonKit/PokemonAdventureRules.h"
#include "PokemonKit/PokemonProgress.h"

#include <algorithm>
#include <utility>

namespace nimbrel {

using namespace research;

namespace {
constexpr qint64 kMiddleFormCandy = 25;
constexpr qint64 kFinalFormCandy = 50;
} // namespace

// For "Level 16 / Fire Stone" the cut is 8, only "Level 16" is searched and the answer is false.
// Without a separator indexOf gives -1 and the whole condition is searched.
bool needsEvolutionStone(const PokemonSpecies& species) {
    const QString& condition = species.evolutionCondition;
    const qsizetype cut = condition.indexOf(QStringLiteral(" / "));
    return QStringView(condition).first(cut < 0 ? condition.size() : cut).contains(u"Stone");
}

qint64 evolutionCandyCost(const PokemonSpecies& target, const PokemonCatalog& catalog) {
    // The whole catalogue is searched, locked generations included, so a middle form costs 25 even
    // while its next form is still out of reach.
    const bool evolvesFurther =
        std::any_of(catalog.begin(), catalog.end(),
                    [&](const PokemonSpecies& s) { return s.evolvesFrom == target.id; });
    return evolvesFurther ? kMiddleFormCandy : kFinalFormCandy;
}

bool PokemonProgress::canEvolve(const PokemonIdentity& pokemon, const PokemonSpecies& target,
                                const PokemonCatalog& catalog) const {
    // Both ends must be in this catalogue, and the target must evolve directly from the source.
    // evolve relies on the source having been found here.
    const PokemonSpecies* source = findSpecies(catalog, pokemon.speciesID);
    if (!source || target.evolvesFrom != pokemon.speciesID || !findSpecies(catalog, target.id))
        return false;
    if (target.legendary || target.generation > unlockedGeneration(catalog))
        return false;
    // One copy always stays.
    if (ownedCount(pokemon) < 2)
        return false;
    // The source's family pays, not the target's.
    if (familyCandy(*source, catalog) < evolutionCandyCost(target, catalog))
        return false;
    // The stone is asked for by the target's condition, since a species describes how it is
    // reached, not what it turns into.
    return !needsEvolutionStone(target) || adventure.evolutionStones > 0;
}

std::optional<PokemonIdentity> PokemonProgress::evolve(const PokemonIdentity& pokemon,
                                                       const PokemonSpecies& target,
                                                       const PokemonCatalog& catalog,
                                                       PokemonDate now) {
    // The new form's catch record takes `now`; a time that is not finite could not be saved.
    if (!now.isFinite() || !canEvolve(pokemon, target, catalog))
        return std::nullopt;
    // canEvolve has just found this species in the same catalogue, so the pointer is not null.
    const PokemonSpecies& source = *findSpecies(catalog, pokemon.speciesID);
    // All checks are done by now, so the payment and the new form go through together. The cost
    // was compared with the source family's candy, which is the family charged here.
    adventure.candy[candyKey(candyFamily(source, catalog))] -= evolutionCandyCost(target, catalog);
    if (needsEvolutionStone(target))
        adventure.evolutionStones -= 1;
    // The spent copy is counted under the source's id; no catch record is removed here.
    adventure.evolvedCopies[pokemon.id()] += 1;
    // Shininess carries over: a shiny source gives a shiny evolved form.
    const PokemonIdentity evolved{target.id, pokemon.shiny};
    obtain(evolved, now);
    advanceResearch(PokemonResearch::evolution);
    return evolved;
}

bool PokemonProgress::claimResearch(PokemonResearch kind) {
    auto card = std::find_if(adventure.research.begin(), adventure.research.end(),
                             [&](const PokemonResearchCard& c) { return c.kind == kind; });
    if (card == adventure.research.end() || !card->complete() || card->claimed)
        return false;
    // Set along with the rewards, this flag makes a second claim of the same card return false.
    card->claimed = true;
    adventure.stamps += 1;
    grantBalls(PokemonBall::great, kCardGreatBalls);
    adventure.berries += kCardBerries;
    return true;
}

bool PokemonProgress::claimResearchRound(const PokemonCatalog& catalog,
                                         PokemonRandomGenerator& random) {
    const QList<PokemonResearchCard>& cards = adventure.research;
    // A special encounter that has not been taken blocks the next round, because closing the round
    // would overwrite it.
    if (std::any_of(cards.begin(), cards.end(), [](const auto& c) { return !c.claimed; }) ||
        adventure.specialEncounter)
        return false;

    const qint64 open = unlockedGeneration(catalog);
    QList<const PokemonSpecies*> openSpecies;
    QList<const PokemonSpecies*> rare;
    for (const PokemonSpecies& s : catalog) {
        if (s.generation > open)
            continue;
        openSpecies.append(&s);
        // The comparison is strict: a capture rate of 44 is rare, 45 is not, unless the species is
        // legendary.
        if (s.legendary || s.captureRate < kRareCaptureRate)
            rare.append(&s);
    }
    // With no rare species open, any open species may be drawn. An empty pool returns before any
    // draw or reward, so the round stays claimable.
    const QList<const PokemonSpecies*>& pool = rare.isEmpty() ? openSpecies : rare;
    if (pool.isEmpty())
        return false;
    const PokemonSpecies& chosen =
        *pool[static_cast<qsizetype>(boundedDraw(random, static_cast<std::uint64_t>(pool.size())))];
    const bool shiny = boundedDraw(random, kRoundShinyOdds) == 0;

    adventure.specialEncounter = PokemonIdentity{chosen.id, shiny};
    grantBalls(PokemonBall::ultra, kRoundUltraBalls);
    adventure.evolutionStones += kRoundStones;
    adventure.researchRound += 1;
    // The types gathered for the old round go together with its cards, so the new set starts
    // without them.
    adventure.researchTypes.clear();
    adventure.research = PokemonResearchCard::freshSet();
    return true;
}

std::optional<PokemonIdentity> PokemonProgress::takeResearchEncounter() {
    // Hands the encounter over and clears it in one step: a second call returns nothing, and the
    // next round is no longer blocked by it.
    return std::exchange(adventure.specialEncounter, std::nullopt);
}

} // namespace nimbrel
