/*
 * Works out what the species detail sheet, the catch-rate card and the ball bag show, from a
 * catalogue and a progress record passed in. Species come back as pointers into that catalogue, so
 * it must outlive the results and stay unchanged meanwhile. In the ball bag the steps build on
 * each other: `eligible` fixes the order, the ticked set filters it, the spare copies are summed,
 * and that sum limits the batches.
 */
#include "app/Pokemon/Detail/PokemonDetailLogic.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nimbrel {

QList<PokemonFamilyMember> evolutionFamily(const PokemonSpecies* species,
                                           const PokemonCatalog& catalog) {
    QList<PokemonFamilyMember> result;
    if (!species)
        return result;
    QList<const PokemonSpecies*> members;
    for (const qint64 id : species->evolutionIDs) {
        if (const PokemonSpecies* member = findSpecies(catalog, id))
            members.append(member);
    }
    // Tells a root from a descendant: a predecessor outside the family does not count, so its
    // successor starts a tree of its own.
    auto isMember = [&](qint64 id) {
        return std::any_of(members.cbegin(), members.cend(),
                           [id](const PokemonSpecies* m) { return m->id == id; });
    };
    // A std::function, because the lambda has to call itself by name. For 1 → 2 → 3 it appends
    // depths 0, 1 and 2, each child straight after its parent's earlier branches.
    const std::function<void(const PokemonSpecies*, int)> visit = [&](const PokemonSpecies* m,
                                                                      int depth) {
        // Stops at a species already listed, which ends the recursion on a cycle and drops
        // repeated numbers.
        if (std::any_of(result.cbegin(), result.cend(),
                        [m](const PokemonFamilyMember& r) { return r.species->id == m->id; }))
            return;
        result.append({m, depth});
        QList<const PokemonSpecies*> children;
        for (const PokemonSpecies* c : members) {
            if (c->evolvesFrom == m->id)
                children.append(c);
        }
        std::stable_sort(
            children.begin(), children.end(),
            [](const PokemonSpecies* a, const PokemonSpecies* b) { return a->id < b->id; });
        for (const PokemonSpecies* c : children)
            visit(c, depth + 1);
    };
    for (const PokemonSpecies* m : members) {
        if (!m->evolvesFrom || !isMember(*m->evolvesFrom))
            visit(m, 0);
    }
    return result;
}

PokemonRarity detailRarity(const PokemonSpecies* species, bool shiny) {
    return species ? species->rarity(shiny) : PokemonRarity::common;
}

// Rounds to the nearest whole number, so 0.577 becomes 58 where a plain cast would give 57.
int catchChancePercent(const PokemonSpecies* species) {
    return species ? int(std::lround(species->catchProbability() * 100)) : 0;
}

QString speciesNumber(qint64 speciesID) {
    return QString::asprintf("#%04lld", static_cast<long long>(speciesID));
}

QString numberLine(qint64 speciesID, const PokemonSpecies* species) {
    return speciesNumber(speciesID) + QStringLiteral(" · GEN ") +
           QString::number(species ? species->generation : 1);
}

QString heightText(double metres) {
    return QString::asprintf("%.1f m", metres);
}

// %g drops trailing zeros, so 6.0 reads "6 kg", while a height of 6.0 keeps its decimal.
QString weightText(double kilograms) {
    return QString::asprintf("%g kg", kilograms);
}

QList<const PokemonSpecies*> evolutionTargets(qint64 speciesID, const PokemonCatalog& catalog) {
    QList<const PokemonSpecies*> out;
    for (const PokemonSpecies& s : catalog) {
        if (s.evolvesFrom == speciesID && !s.legendary)
            out.append(&s);
    }
    return out;
}

QString percentText(double fraction) {
    return QString::asprintf("%.1f%%", fraction * 100);
}

QList<PokemonBalanceRow> balanceRows(const PokemonProgress& progress,
                                     const PokemonCatalog& catalog) {
    // Indexed by the tier's numeric value, so tiers must stay within 0 to 3; a further one needs a
    // larger array.
    bool present[4] = {false, false, false, false};
    for (const PokemonSpecies& s : progress.encounterPool(catalog))
        present[int(s.encounterTier())] = true;
    int total = 0;
    for (const PokemonEncounterTier t : allCases<PokemonEncounterTier>())
        total += present[int(t)] ? weight(t) : 0;
    QList<PokemonBalanceRow> rows;
    for (const PokemonEncounterTier tier : allCases<PokemonEncounterTier>()) {
        PokemonBalanceRow row{tier, {}, {}};
        // The share is taken among the tiers present in the pool: if only weights 60 and 20 are
        // present, the first gets 60 / 80 = 75.0%. An absent tier shows 0.0% but keeps its ball
        // chances, and the divisor never falls below 1.
        const double share =
            present[int(tier)] ? double(weight(tier)) / double(std::max(total, 1)) : 0.0;
        row.share = percentText(share);
        for (const PokemonBall ball : {PokemonBall::poke, PokemonBall::great, PokemonBall::ultra})
            row.ballChances.append(percentText(probability(ball, catchProbability(tier), false)));
        rows.append(row);
    }
    return rows;
}

namespace ballbag {

namespace {
bool isLegendary(const PokemonCatalog& catalog, qint64 id) {
    const PokemonSpecies* s = findSpecies(catalog, id);
    return s && s->legendary;
}
} // namespace

QList<PokemonIdentity> eligible(const PokemonProgress& progress, const PokemonCatalog& catalog) {
    QList<PokemonIdentity> out;
    for (const PokemonCatch& c : progress.caught) {
        if (!c.pokemon.shiny && progress.ownedCount(c.pokemon) >= 2 && !out.contains(c.pokemon))
            out.append(c.pokemon);
    }
    // A species the catalogue lacks sorts with the ordinary ones. With 150 marked legendary, 150,
    // 25 and 7 end up as 7, 25, 150.
    std::sort(out.begin(), out.end(), [&](const PokemonIdentity& a, const PokemonIdentity& b) {
        const bool la = isLegendary(catalog, a.speciesID);
        const bool lb = isLegendary(catalog, b.speciesID);
        if (la != lb)
            return !la;
        return a.speciesID < b.speciesID;
    });
    return out;
}

QSet<PokemonIdentity> defaultDonors(const QList<PokemonIdentity>& eligible,
                                    const PokemonCatalog& catalog) {
    QSet<PokemonIdentity> out;
    for (const PokemonIdentity& p : eligible) {
        if (!isLegendary(catalog, p.speciesID))
            out.insert(p);
    }
    return out;
}

// Holds one copy of each variant back, so owning 3 gives 2. A listed, ticked variant counts for at
// least 1. Walking `eligible` instead of the ticks ignores a tick that is no longer eligible.
qint64 selectedSpareCount(const PokemonProgress& progress, const QList<PokemonIdentity>& eligible,
                          const QSet<PokemonIdentity>& donors) {
    qint64 total = 0;
    for (const PokemonIdentity& p : eligible) {
        if (donors.contains(p))
            total += std::max<qint64>(1, progress.ownedCount(p) - 1);
    }
    return total;
}

// Whole batches only: 17 copies at a cost of 5 pay for 3, and 2 are left over. A cost of zero or
// less yields 0 before the division.
qint64 maxBatches(qint64 spareCount, PokemonBall offer) {
    const qint64 cost = exchangeCost(offer);
    if (cost <= 0)
        return 0;
    return std::min(spareCount / cost, kMaxBatches);
}

// A maximum of 0 is treated as 1: 5 batches become 3 under a maximum of 3, and 1 under a maximum
// of 0.
qint64 clampBatches(qint64 batches, qint64 newMaximum) {
    return std::min(std::max<qint64>(newMaximum, 1), batches);
}

// The order comes from `eligible`, since a QSet has no dependable order.
QList<PokemonIdentity> donorList(const QList<PokemonIdentity>& eligible,
                                 const QSet<PokemonIdentity>& donors) {
    QList<PokemonIdentity> out;
    for (const PokemonIdentity& p : eligible) {
        if (donors.contains(p))
            out.append(p);
    }
    return out;
}

} // namespace ballbag

} // namespace nimbrel
