// Gym challenges: who may challenge, and the simulated battle.
#include "PokemonKit/PokemonGymRules.h"

#include "PokemonKit/PokemonProgress.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace nimbrel {

namespace {

// A base stat as the battle reads it: clamped to 1..255, or 50 where the list stops short.
qint64 baseStat(const PokemonSpecies& species, qsizetype index) {
    if (index >= species.stats.size())
        return 50;
    return std::clamp<qint64>(species.stats[index], 1, 255);
}

// A double holds each integer up to 2^53 exactly, so converting a drawn step in gymRoll loses
// nothing.
constexpr std::uint64_t kRollSteps = std::uint64_t(1) << 53;

// One common type is enough; an empty list on either side gives false.
bool sharesType(const QStringList& a, const QStringList& b) {
    return std::any_of(a.begin(), a.end(), [&](const QString& t) { return b.contains(t); });
}

// The catalogue holds the species in a generation the player has opened.
bool openSpecies(const PokemonCatalog& catalog, qint64 id, qint64 openGeneration) {
    // A species the catalogue lacks counts as not open. challengeGym relies on this when it
    // dereferences findSpecies without a check of its own.
    const PokemonSpecies* s = findSpecies(catalog, id);
    return s && s->generation <= openGeneration;
}

} // namespace

PokemonGymFighter PokemonGymFighter::from(const PokemonSpecies& species) {
    PokemonGymFighter f;
    f.speciesID = species.id;
    f.types = species.types;
    // The divisions are on integers and drop the remainder: base stats of 100 give 160 HP, an
    // attack term of 33 + 15 = 48 and a defence term of 16.
    f.maxHP = baseStat(species, 0) + 60;
    f.attackTerm = baseStat(species, 1) / 3 + 15;
    f.defenceTerm = baseStat(species, 2) / 6;
    f.speed = baseStat(species, 5);
    return f;
}

double gymRoll(PokemonRandomGenerator& random) {
    // 2^53 + 1 evenly spaced values from 0.9 to 1.1, both ends included.
    const auto step = boundedDraw(random, kRollSteps + 1);
    return 0.9 + 0.2 * (static_cast<double>(step) / static_cast<double>(kRollSteps));
}

qint64 gymDamage(const PokemonGymFighter& attacker, const PokemonGymFighter& defender, bool bonus,
                 double roll) {
    const double factor = bonus ? gymRules::kBonusFactor : 1.0;
    // The difference can be negative: attack term 15 against defence term 42 gives -27, which the
    // floor turns into 5. With terms 31 and 8, the bonus and a roll of 1.0, x is 34.5 and the
    // damage 34.
    const double x =
        factor * static_cast<double>(attacker.attackTerm - defender.defenceTerm) * roll;
    return std::max(static_cast<qint64>(std::trunc(x)), gymRules::kMinDamage);
}

bool PokemonProgress::canChallenge(PokemonGym gym, const QList<PokemonIdentity>& party,
                                   const PokemonCatalog& catalog) const {
    if (party.size() != 3)
        return false;
    // The set drops repeats, so two members with the same speciesID leave fewer than three entries
    // and the party is refused.
    QSet<qint64> speciesIDs;
    for (const PokemonIdentity& member : party)
        speciesIDs.insert(member.speciesID);
    if (speciesIDs.size() != 3)
        return false;
    const qint64 open = unlockedGeneration(catalog);
    for (const PokemonIdentity& member : party) {
        if (ownedCount(member) <= 0 || !openSpecies(catalog, member.speciesID, open))
            return false;
    }
    // The rivals must be open too, not just the party. challengeGym goes on to index the first
    // three of them, so opponents has to list at least three for a gym.
    const QList<qint64> rivals = opponents(gym);
    return std::all_of(rivals.begin(), rivals.end(),
                       [&](qint64 id) { return openSpecies(catalog, id, open); });
}

bool PokemonProgress::challengeGym(PokemonGym gym, const QList<PokemonIdentity>& party,
                                   const PokemonCatalog& catalog, PokemonRandomGenerator& random,
                                   UuidSource& uuids) {
    // A refused challenge returns before a roll is drawn, an id is taken or progress is changed.
    if (!canChallenge(gym, party, catalog))
        return false;

    // hp runs parallel to fighters, and current is the index of the one now fighting in both
    // arrays.
    struct Side {
        std::array<PokemonGymFighter, 3> fighters;
        std::array<qint64, 3> hp{};
        qsizetype current = 0;

        const PokemonGymFighter& fighter() const { return fighters[current]; }
        qint64& currentHP() { return hp[current]; }
    };
    Side player, rival;
    const QList<qint64> rivals = opponents(gym);
    for (qsizetype i = 0; i < 3; ++i) {
        player.fighters[i] = PokemonGymFighter::from(*findSpecies(catalog, party[i].speciesID));
        rival.fighters[i] = PokemonGymFighter::from(*findSpecies(catalog, rivals[i]));
        player.hp[i] = player.fighters[i].maxHP;
        rival.hp[i] = rival.fighters[i].maxHP;
    }
    const QStringList bonusTypes = nimbrel::bonusTypes(gym);

    QList<PokemonGymTurn> turns;
    // One attack; answers whether it ended the bout because a fighter fell. Sets `won` once a
    // side has no fighter left.
    std::optional<bool> won;
    auto attack = [&](bool playerAttacks) {
        Side& attackerSide = playerAttacks ? player : rival;
        Side& defenderSide = playerAttacks ? rival : player;
        const PokemonGymFighter& attacker = attackerSide.fighter();
        const PokemonGymFighter& defender = defenderSide.fighter();
        // Only the challenger can earn the bonus; a rival's attack goes in with a factor of 1.0.
        const bool bonus = playerAttacks && sharesType(attacker.types, bonusTypes);
        const qint64 damage = gymDamage(attacker, defender, bonus, gymRoll(random));
        qint64& hp = defenderSide.currentHP();
        hp = std::max<qint64>(0, hp - damage);
        // The turn is recorded before current moves on, and its last field is the defender's HP
        // after the hit, already held at 0 or above.
        turns.append(
            PokemonGymTurn{attacker.speciesID, defender.speciesID, playerAttacks, damage, hp});
        // Only the one hit can fall; the next of its side comes in for a fresh bout.
        if (hp > 0)
            return false;
        // At 3 the index is past the arrays. Setting won and returning true ends both loops before
        // fighter() or currentHP() is called on that side again.
        if (++defenderSide.current == 3)
            won = playerAttacks;
        return true;
    };

    // This tests whether won holds an answer, not whether the answer is true: a loss, stored as
    // false, ends the loop as well.
    while (!won) {
        if (turns.size() >= gymRules::kTurnLimit) {
            won = false;
            break;
        }
        // Ties go to the player.
        const bool playerFirst = player.fighter().speed >= rival.fighter().speed;
        // Speeds are compared afresh for each pass, so a newcomer can change who strikes first.
        // When the first attack fells its target the pass stops, and the second side does not
        // strike in it.
        for (bool playerAttacks : {playerFirst, !playerFirst}) {
            // A pass can hold two attacks, so the limit may be met halfway: after 119 turns the
            // first attack makes 120 and the second is not made.
            if (turns.size() >= gymRules::kTurnLimit) {
                won = false;
                break;
            }
            if (attack(playerAttacks))
                break;
        }
    }

    bool firstBadge = false;
    // A repeat win finds the badge already held and pays no berries.
    if (*won && !expansion.badges.contains(gym)) {
        expansion.badges.insert(gym);
        adventure.berries += gymRules::kFirstBadgeBerries;
        firstBadge = true;
    }
    // The result is stored for a loss as well as a win. The true returned below means that the
    // battle took place, not that it was won.
    expansion.gymResult = PokemonGymResult{uuids.next(), gym, party, *won, firstBadge, turns};
    return true;
}

} // namespace nimbrel
