// Trips: starting one with a party, and claiming its reward once its time is up.
#include "PokemonKit/PokemonExpeditionRules.h"

#include "PokemonKit/PokemonAdventureRules.h"
#include "PokemonKit/PokemonProgress.h"

#include <QSet>

#include <algorithm>

namespace nimbrel {

using namespace expeditions;

// Every check comes before the first draw and the first identifier, so a refused start returns
// false with the generator, the identifier source and the save untouched. The whole reward is
// settled here and stored with the trip; claimExpedition only pays it out.
bool PokemonProgress::startExpedition(const QList<PokemonIdentity>& party, PokemonBiome biome,
                                      const PokemonCatalog& catalog, PokemonDate now,
                                      PokemonRandomGenerator& random, UuidSource& uuids) {
    // A tripEvent, which claimExpedition sets, blocks a new trip just as a running one does.
    if (!adventure.initialized || adventure.expedition || expansion.tripEvent)
        return false;
    if (party.isEmpty() || party.size() > kMaxParty)
        return false;
    // The set drops repeats, so a smaller size means that a variant was entered twice. That is
    // refused even when the player owns several copies of it.
    if (QSet<PokemonIdentity>(party.begin(), party.end()).size() != party.size())
        return false;
    if (!std::all_of(party.begin(), party.end(),
                     [&](const PokemonIdentity& member) { return ownedCount(member) > 0; }))
        return false;
    const PokemonSpecies* lead = findSpecies(catalog, party.front().speciesID);
    // Both times of the trip are kept in the save, which cannot hold one that is not finite.
    if (!lead || !now.isFinite())
        return false;

    // Only the lead must be in the catalogue. Another member whose species is not found counts as
    // no match.
    const qint64 m = std::count_if(party.begin(), party.end(), [&](const PokemonIdentity& member) {
        const PokemonSpecies* s = findSpecies(catalog, member.speciesID);
        return s && matches(biome, *s);
    });

    // With two of three members matching, m is 2: 3 great balls, 1 ultra ball, 4 berries and 12
    // candy of the lead's family.
    PokemonTripReward reward;
    reward.greatBalls = m + kBaseGreatBalls;
    reward.ultraBalls = m > 0 ? 1 : 0;
    reward.berries = m + kBaseBerries;
    reward.candyFamily = candyFamily(*lead, catalog);
    reward.candy = kCandyPerMatch * m + kBaseCandy;
    // The stone is drawn before the egg, and makeEgg takes the generator after both. Reordering
    // these steps changes the reward that a given generator state yields.
    reward.stone = boundedDraw(random, kStoneOdds) == 0 ? 1 : 0;
    if (boundedDraw(random, kEggOdds) == 0)
        reward.egg = makeEgg(catalog, random, uuids);

    PokemonExpedition trip;
    trip.id = uuids.next();
    trip.biome = biome;
    trip.party = party;
    trip.startedAt = now;
    // The biome's hours become seconds, so 2 hours would add 7200.0.
    trip.readyAt = now.addingSeconds(static_cast<double>(hours(biome)) * 3600.0);
    trip.reward = reward;
    trip.matchingCount = m;
    adventure.expedition = trip;
    return true;
}

// Pays the stored reward once. The id must be that of the running trip, and a claim at exactly
// readyAt already counts.
bool PokemonProgress::claimExpedition(const QUuid& id, PokemonDate now) {
    if (!adventure.expedition || adventure.expedition->id != id || !now.isFinite() ||
        now < adventure.expedition->readyAt)
        return false;
    const PokemonExpedition trip = *adventure.expedition;
    const PokemonTripReward& reward = trip.reward;
    // A full bag blocks only a reward that brings an egg; the player hatches one first.
    if (reward.egg && adventure.eggs.size() >= kMaxEggs)
        return false;

    grantBalls(PokemonBall::great, reward.greatBalls);
    grantBalls(PokemonBall::ultra, reward.ultraBalls);
    adventure.berries += reward.berries;
    adventure.evolutionStones += reward.stone;
    grantCandy(reward.candyFamily, reward.candy);
    if (reward.egg) {
        adventure.eggs.append(*reward.egg);
        // The egg starts incubating only when no other one is; otherwise it just waits in the bag.
        if (!adventure.incubating)
            adventure.incubating = reward.egg->id;
    }
    adventure.visited.insert(trip.biome);
    adventure.tripsCompleted += 1;
    if (!expansion.tripEvent)
        expansion.tripEvent =
            PokemonTripEvent{trip.id, trip.biome, reward.candyFamily, trip.matchingCount > 0};
    advanceResearch(PokemonResearch::expedition);
    advanceGoal(PokemonGoalKind::trip);
    // With the trip gone, a second claim with the same id fails at the first check and pays
    // nothing.
    adventure.expedition.reset();
    return true;
}

} // namespace nimbrel
