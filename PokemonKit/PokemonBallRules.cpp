// The ball inventory, the duplicate exchange and the ball ledger of the save record.
#include "PokemonKit/PokemonProgress.h"

#include <QSet>

#include <algorithm>

namespace nimbrel {

namespace {
// Together with the dearest cost of 50 this bounds an exchange at 50,000,000 copies, so the cost
// times batches products below cannot overflow.
constexpr qint64 kMaxBatches = 1'000'000;
constexpr qint64 kMaxBallCount = 2'000'000'000;
using Wide = __int128;

// A key that names no ball at all is refused just like the Poké Ball's, which is never stored.
bool isPremiumKey(const QString& key) {
    const auto ball = fromRawValue<PokemonBall>(key);
    return ball && *ball != PokemonBall::poke;
}
} // namespace

// The Poké Ball gives 0 although it is unlimited, so callers asking whether a ball can be thrown
// need canUse instead.
qint64 PokemonProgress::quantity(PokemonBall ball) const {
    if (ball == PokemonBall::poke)
        return 0;
    return ballInventory.value(rawValue(ball), 0);
}

bool PokemonProgress::canUse(PokemonBall ball) const {
    return ball == PokemonBall::poke || quantity(ball) > 0;
}

bool PokemonProgress::selectBall(PokemonBall ball) {
    if (!canUse(ball))
        return false;
    selectedBall = ball;
    return true;
}

// Moves one ball from held to used, which leaves their sum, and so the balance in
// validBallEconomy, unchanged. With none held it returns false and changes nothing.
bool PokemonProgress::consumeBall(PokemonBall ball) {
    if (ball == PokemonBall::poke)
        return true;
    const QString key = rawValue(ball);
    const qint64 held = ballInventory.value(key, 0);
    if (held <= 0)
        return false;
    ballInventory.insert(key, held - 1);
    ballsUsed.insert(key, ballsUsed.value(key, 0) + 1);
    // Throwing the last ball puts the selection back on the Poké Ball; otherwise validBallEconomy
    // would refuse the record for selecting a ball that is not held.
    if (selectedBall == ball && held - 1 == 0)
        selectedBall = PokemonBall::poke;
    return true;
}

// Takes spare copies greedily in donor order and changes nothing itself. For 3 Great Ball batches
// 3 copies are needed: a donor owned 3 times gives 2, and the next one with a spare gives 1.
// Repeated and shiny donors are skipped.
QList<PokemonExchangeItem> PokemonProgress::exchangePlan(PokemonBall ball,
                                                         const QList<PokemonIdentity>& donors,
                                                         qint64 batches) const {
    if (ball == PokemonBall::poke || batches < 1 || batches > kMaxBatches)
        return {};
    qint64 needed = exchangeCost(ball) * batches;
    QList<PokemonExchangeItem> plan;
    QSet<PokemonIdentity> seen;
    for (const PokemonIdentity& donor : donors) {
        if (seen.contains(donor))
            continue;
        seen.insert(donor);
        if (donor.shiny)
            continue;
        const qint64 spare = ownedCount(donor) - 1;
        if (spare <= 0)
            continue;
        const qint64 take = std::min(spare, needed);
        plan.append(PokemonExchangeItem{PokemonIdentity{donor.speciesID, false}, take});
        needed -= take;
        if (needed == 0)
            return plan;
    }
    // Never a partial plan.
    return {};
}

// Checks every item before the first write, so a refused exchange leaves the record untouched. The
// counts must add up to exactly the price.
bool PokemonProgress::exchange(const QList<PokemonExchangeItem>& items, PokemonBall ball,
                               qint64 batches) {
    if (batches < 1 || batches > kMaxBatches || ball == PokemonBall::poke)
        return false;
    const qint64 required = exchangeCost(ball) * batches;
    // Each item gives at least one copy, so a list longer than the price can never match it.
    if (items.isEmpty() || items.size() > required)
        return false;
    QSet<PokemonIdentity> seen;
    Wide total = 0;
    for (const PokemonExchangeItem& item : items) {
        if (seen.contains(item.pokemon))
            return false;
        seen.insert(item.pokemon);
        // Requiring fewer than the owned count keeps at least one copy of each variant.
        if (item.count < 1 || item.count > required || item.pokemon.shiny ||
            item.count >= ownedCount(item.pokemon))
            return false;
        total += item.count;
    }
    if (total != required)
        return false;
    // The catch records stay as they are; ownedCount subtracts this ledger instead.
    for (const PokemonExchangeItem& item : items) {
        const QString key = item.pokemon.id();
        exchangedDuplicates.insert(key, exchangedDuplicates.value(key, 0) + item.count);
    }
    const QString key = rawValue(ball);
    ballInventory.insert(key, ballInventory.value(key, 0) + batches * exchangeYield(ball));
    return true;
}

bool PokemonProgress::validBallEconomy() const {
    for (const QString& key : ballInventory.keys()) {
        if (!isPremiumKey(key))
            return false;
    }
    for (const QString& key : ballsUsed.keys()) {
        if (!isPremiumKey(key))
            return false;
    }
    auto inRange = [](qint64 n) {
        return n >= 0 && n <= kMaxBallCount;
    };
    for (qint64 n : ballInventory) {
        if (!inRange(n))
            return false;
    }
    for (qint64 n : ballsUsed) {
        if (!inRange(n))
            return false;
    }
    if (exchangedDuplicates.size() > caught.size())
        return false;
    // Each ledger entry needs a catch record that is not shiny and has a higher count, so at least
    // one caught copy was not exchanged.
    for (auto it = exchangedDuplicates.begin(); it != exchangedDuplicates.end(); ++it) {
        const PokemonCatch* record = nullptr;
        for (const PokemonCatch& c : caught) {
            if (c.id() == it.key()) {
                record = &c;
                break;
            }
        }
        if (!record || record->pokemon.shiny || it.value() < 1 || it.value() >= record->count)
            return false;
    }
    if (!canUse(selectedBall))
        return false;

    // Balls bought with duplicates: held plus thrown minus granted, per ball.
    Wide boughtMaster = 0;
    Wide paid = 0;
    for (PokemonBall ball : premiumBalls()) {
        const QString key = rawValue(ball);
        const Wide bought = Wide(ballInventory.value(key, 0)) + ballsUsed.value(key, 0) -
                            adventure.rewardBalls.value(key, 0);
        if (bought < 0)
            return false;
        // Great Balls are bought in pairs, so an odd number cannot come from whole batches.
        if (ball == PokemonBall::great && bought % 2 != 0)
            return false;
        if (ball == PokemonBall::master)
            boughtMaster = bought;
        // Turns balls back into their price: 6 Great Balls are 3 batches for 3 copies, and 4 Ultra
        // Balls cost 8.
        paid += bought / exchangeYield(ball) * exchangeCost(ball);
    }
    // The older price can apply only to Master Balls that were bought. With 3 bought, 1 of them
    // legacy, the price is 150 - 40 = 110 copies.
    if (legacyMasterBalls < 0 || legacyMasterBalls > boughtMaster)
        return false;
    // A Master Ball bought before version 6 cost 10 duplicates, not 50.
    paid -= Wide(40) * legacyMasterBalls;
    Wide given = 0;
    for (qint64 n : exchangedDuplicates)
        given += n;
    return given == paid;
}

} // namespace nimbrel
