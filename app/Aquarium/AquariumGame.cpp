/*
 * Keeps the fish, coins and purchases of an idle game and moves them forward in time through
 * advance(). While the tank is viewed, tick() calls it from a repeating timer; otherwise settle()
 * catches up on whole seconds when something reads or changes the game. Both move m_lastTick on,
 * so no second is counted twice. Actions settle first, so past seconds are counted under the old
 * state, then change the state, emit changed() and ask for a save. requestSave() spaces the writes
 * out, and save() writes the whole record.
 */
#include "app/Aquarium/AquariumGame.h"

#include "app/Localization/L10n.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/Clock.h"
#include "platform/Time/RandomSource.h"

#include <cmath>

namespace nimbrel {

using namespace AquariumRules;

namespace {

double secondsBetween(const QDateTime& from, const QDateTime& to) {
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

AquariumGame::AquariumGame(Deps deps, QObject* parent) : QObject(parent), m_deps(deps) {
    m_lastSeen = m_deps.clock.now();
    m_lastTick = m_lastSeen;
    // load() replaces m_lastSeen with the saved time, from which grantOffline() measures; a fresh
    // game keeps the present and so earns nothing.
    load();
    grantOffline();
}

AquariumGame::~AquariumGame() = default;

void AquariumGame::start() {
    // The time between construction and start is not counted.
    m_lastTick = m_deps.clock.now();
    m_started = true;
    updateTimer();
}

void AquariumGame::stop() {
    m_started = false;
    m_timer.cancel();
    m_settle.cancel();
}

// Keeps at most one kind of wake-up: the repeating tick while viewed, or a single one at the last
// hunger. Call it after a change to m_started, m_viewing or the feeding times.
void AquariumGame::updateTimer() {
    if (!m_started) {
        m_timer.cancel();
        m_settle.cancel();
        return;
    }
    if (m_viewing) {
        // A tank on screen: coins come and go by the second.
        m_settle.cancel();
        if (!m_timer.isPending())
            m_timer =
                ScopedTask(m_deps.scheduler,
                           m_deps.scheduler.every(
                               std::chrono::duration_cast<std::chrono::milliseconds>(kTickInterval),
                               [this] { tick(); }));
        return;
    }
    // Nobody looks: the seconds are counted when asked for, and once more when the last fed
    // fish turns hungry (after which nothing changes), so that time is saved.
    m_timer.cancel();
    const std::optional<QDateTime> hungry = lastHungerAt();
    const QDateTime now = m_deps.clock.now();
    if (!hungry || *hungry < now) {
        m_settle.cancel();
        return;
    }
    // The extra second lets settle(), which counts whole seconds only, reach the last fed one: a
    // fish fed at 0 s turns hungry after 100 s, and the wake-up comes at 101 s.
    const qint64 wait = now.msecsTo(*hungry) + 1000;
    m_settle = ScopedTask(m_deps.scheduler,
                          m_deps.scheduler.after(std::chrono::milliseconds(wait), [this] {
                              m_settle = ScopedTask();
                              settle();
                              if (m_dirty)
                                  requestSave();
                              emit changed();
                          }));
}

// Takes in fish that are hungry already, so the result may lie in the past.
std::optional<QDateTime> AquariumGame::lastHungerAt() const {
    std::optional<QDateTime> latest;
    for (const Fish& f : m_fish) {
        const QDateTime at = f.fed.addMSecs(qint64(kHungerSeconds * 1000));
        if (!latest || at > *latest)
            latest = at;
    }
    return latest;
}

// Does nothing while viewed, when tick() does the counting. It emits no changed(), because the
// getters call it and a handler that reads them would set off another round.
void AquariumGame::settle() {
    if (!m_started || m_viewing)
        return;
    const QDateTime now = m_deps.clock.now();
    const qint64 ms = m_lastTick.msecsTo(now);
    if (ms < 0) {
        // A clock set back advances nothing.
        m_lastTick = now;
        return;
    }
    // The whole seconds since the last one counted, each as the tick of that second would
    // have counted it; past the moment every fish is hungry they change nothing.
    const std::optional<QDateTime> hungry = lastHungerAt();
    // After 2.7 s this takes two steps and leaves 0.7 s for the next call, since m_lastTick moves
    // by whole seconds. Once no fish is fed, the remaining steps are skipped in one jump, so hours
    // unseen need no loop over each second.
    for (qint64 step = ms / 1000; step > 0; --step) {
        const QDateTime at = m_lastTick.addSecs(1);
        if (!hungry || secondsBetween(*hungry, at) > 0) {
            m_lastTick = m_lastTick.addSecs(step);
            break;
        }
        advance(at, 1);
        m_lastTick = at;
    }
}

Fish AquariumGame::newFish(FishSpecies species) {
    const QDateTime now = m_deps.clock.now();
    Fish f;
    f.id = QUuid::createUuid();
    f.species = species;
    f.birth = now;
    f.fed = now;
    f.growth = 0;
    f.seed = m_deps.random.unit();
    return f;
}

void AquariumGame::freshGame() {
    m_coins = 50;
    m_capacity = 4;
    m_autoCollect = false;
    m_fish = {newFish(FishSpecies::guppy)};
    m_coinAccrual = 0;
    m_lastSeen = m_deps.clock.now();
}

void AquariumGame::load() {
    const QString key = QString::fromLatin1(AquariumSave::kKey);
    // Read untyped as well, so a value that yields no bytes or does not decode can still be set
    // aside.
    const QVariant stored = m_deps.defaults.value(key);
    const std::optional<QByteArray> bytes = m_deps.defaults.dataValue(key);
    if (bytes) {
        if (const auto data = AquariumSave::decode(*bytes)) {
            m_coins = data->coins;
            m_fish = data->fish;
            m_capacity = data->capacity;
            m_autoCollect = data->autoCollect;
            m_lastSeen = data->lastSeen;
            m_coinAccrual = data->coinAccrual;
            return;
        }
    }
    freshGame();
    // Whatever was there is kept aside as it was, for a look by hand.
    if (stored.isValid())
        m_deps.defaults.setValue(key + QLatin1String(AquariumSave::kCorruptSuffix), stored);
    save();
}

void AquariumGame::grantOffline() {
    double away = secondsBetween(m_lastSeen, m_deps.clock.now());
    // Ten hours away count as 28800 s and are reported as 480 minutes. The negated test below also
    // turns away a negative time, from a clock set back.
    if (away > kOfflineCapSeconds)
        away = kOfflineCapSeconds;
    else if (!(away > kOfflineMinSeconds))
        return;
    const qint64 earned = offlineEarnings(m_fish, away);
    if (earned < 1)
        return;
    m_coins += earned;
    const QString duration = durationText(qint64(away / 60));
    m_offlineReport =
        Lplural(QStringLiteral("aqua.offlineReport"), double(earned), {duration, earned});
    emit changed();
    save();
}

void AquariumGame::clearOfflineReport() {
    if (!m_offlineReport)
        return;
    m_offlineReport.reset();
    emit changed();
}

void AquariumGame::setViewing(bool viewing) {
    if (viewing == m_viewing)
        return;
    // Must come before m_viewing changes: settle() does nothing once it is true, and the unseen
    // seconds would be lost to the half rate.
    settle();
    m_viewing = viewing;
    updateTimer();
    if (!viewing && !m_floating.isEmpty()) {
        // Coins still floating are paid out when the view closes.
        for (const FloatingCoin& c : std::as_const(m_floating))
            m_coins += c.value;
        m_floating.clear();
    }
    emit changed();
    requestSave();
}

void AquariumGame::feed() {
    // Counted before the feeding times change; otherwise seconds spent hungry would count as fed.
    settle();
    const QDateTime now = m_deps.clock.now();
    for (Fish& f : m_fish) {
        f.fed = now;
        if (f.growth < 1)
            f.growth = std::min(f.growth + kFeedGrowth, 1.0);
    }
    // Feeding moves the last hunger later, so the single wake-up has to move too.
    updateTimer();
    emit changed();
    requestSave();
}

void AquariumGame::collect(const FloatingCoin& coin) {
    settle();
    m_coins += coin.value;
    m_floating.removeIf([&](const FloatingCoin& c) { return c.id == coin.id; });
    emit changed();
    requestSave();
}

bool AquariumGame::canBuy(FishSpecies species) {
    settle();
    return m_coins >= speciesInfo(species).price && m_fish.size() < m_capacity;
}

void AquariumGame::buy(FishSpecies species) {
    if (!canBuy(species))
        return;
    m_coins -= speciesInfo(species).price;
    m_fish.append(newFish(species));
    // The new fish is fed now and may be the last to turn hungry.
    updateTimer();
    emit changed();
    requestSave();
}

void AquariumGame::sell(const Fish& fish) {
    settle();
    const qsizetype i = m_fish.indexOf(fish);
    if (i < 0)
        return;
    m_coins += salePayout(fish.species, fish.growth);
    // The fish's progress towards its next coin goes with it, so no entry stays behind for an id
    // that is gone.
    m_spawnAcc.remove(fish.id);
    m_fish.removeAt(i);
    emit changed();
    requestSave();
}

void AquariumGame::upgradeCapacity() {
    settle();
    const qint64 price = capacityPrice(m_capacity);
    if (m_coins < price)
        return;
    m_coins -= price;
    ++m_capacity;
    emit changed();
    requestSave();
}

void AquariumGame::buyAutoCollect() {
    settle();
    if (m_autoCollect || m_coins < kAutoCollectCost)
        return;
    m_coins -= kAutoCollectCost;
    m_autoCollect = true;
    emit changed();
    requestSave();
}

void AquariumGame::reset() {
    m_deps.defaults.remove(QString::fromLatin1(AquariumSave::kKey));
    freshGame();
    m_floating.clear();
    m_spawnAcc.clear();
    m_offlineReport.reset();
    // Set before save(), which settles: seconds from before the reset would otherwise earn coins
    // for the new fish.
    m_lastTick = m_deps.clock.now();
    updateTimer();
    emit changed();
    save();
}

// Carries fractions until they make a whole coin: 0.75 held plus 0.5 pays 1 and keeps 0.25.
void AquariumGame::bank(double coins) {
    m_coinAccrual += coins;
    if (m_coinAccrual >= 1) {
        const double whole = std::floor(m_coinAccrual);
        m_coins += qint64(whole);
        m_coinAccrual -= whole;
        m_dirty = true;
    }
}

void AquariumGame::tick() {
    const QDateTime now = m_deps.clock.now();
    const double dt0 = secondsBetween(m_lastTick, now);
    m_lastTick = now;
    // A clock set back counts as 0 s, and a wake after an hour's sleep as kMaxTickSeconds, 5 s.
    const double dt = std::isfinite(dt0) ? std::clamp(dt0, 0.0, kMaxTickSeconds) : 0.0;
    advance(now, dt);
    emit changed();

    ++m_saveTick;
    // Growth and banked coins only mark the game dirty, so every twelfth tick asks for the save;
    // requestSave() still holds writes to the interval.
    if (m_dirty && m_saveTick % 12 == 0)
        requestSave();
}

void AquariumGame::advance(const QDateTime& now, double dt) {
    for (Fish& f : m_fish) {
        // A fish counts as fed up to and including 100 s; after that it neither grows nor earns.
        if (secondsBetween(f.fed, now) > kHungerSeconds)
            continue;
        if (f.growth < 1) {
            f.growth = std::min(f.growth + kGrowthPerSecond * dt, 1.0);
            m_dirty = true;
        }
        const double r = rate(f.species, f.growth);
        if (!m_viewing) {
            bank(r * 0.5 * dt);
            continue;
        }
        const double interval = speciesInfo(f.species).spawnInterval;
        // Fed seconds gathered towards the next coin: a guppy at 11.5 s plus a 1 s tick reaches
        // 12.5, drops one coin at 12 and keeps 0.5.
        double acc = m_spawnAcc.value(f.id, 0) + dt;
        while (acc >= interval) {
            // With the tank full, time beyond one interval is banked at half rate and the rest
            // held at exactly one interval, so a coin drops on the next tick that finds room.
            if (m_floating.size() >= kMaxFloating) {
                if (acc > interval)
                    bank(r * 0.5 * (acc - interval));
                acc = interval;
                break;
            }
            acc -= interval;
            FloatingCoin coin;
            coin.id = QUuid::createUuid();
            coin.value = coinValue(f.species, f.growth);
            coin.x = 0.1 + 0.8 * m_deps.random.unit();
            coin.y = 0.32 + 0.53 * m_deps.random.unit();
            coin.born = now;
            m_floating.append(coin);
        }
        m_spawnAcc.insert(f.id, acc);
    }

    // Runs before the expiry below, so with auto-collect on, an old coin is paid and not dropped.
    if (m_autoCollect) {
        const qsizetype before = m_floating.size();
        m_floating.removeIf([&](const FloatingCoin& c) {
            if (secondsBetween(c.born, now) > kAutoCollectAge) {
                m_coins += c.value;
                return true;
            }
            return false;
        });
        if (m_floating.size() != before)
            m_dirty = true;
    }
    // A coin nobody collected within its lifetime vanishes unpaid.
    m_floating.removeIf(
        [&](const FloatingCoin& c) { return secondsBetween(c.born, now) > kCoinLifetime; });
}

// The first request writes at once. With a write at 0 s, a change at 10 s schedules one for 60 s,
// and a change at 30 s joins it.
void AquariumGame::requestSave() {
    m_dirty = true;
    if (m_pendingSave.isPending())
        return;
    // Steady time, so setting the wall clock neither delays nor hurries a write.
    const SteadyTime now = m_deps.clock.steadyNow();
    const SteadyTime due = m_lastWrite ? *m_lastWrite + kSaveInterval : now;
    if (due <= now) {
        save();
        return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - now);
    m_pendingSave = ScopedTask(m_deps.scheduler, m_deps.scheduler.after(wait, [this] {
        m_pendingSave = ScopedTask();
        if (m_dirty)
            save();
    }));
}

void AquariumGame::save() {
    // Brings the coins up to the moment stored as m_lastSeen; the next load pays for time away
    // from there on.
    settle();
    m_pendingSave.cancel();
    m_lastSeen = m_deps.clock.now();
    AquariumSaveData data;
    data.coins = m_coins;
    data.fish = m_fish;
    data.capacity = m_capacity;
    data.autoCollect = m_autoCollect;
    data.lastSeen = m_lastSeen;
    data.seeded = true;
    data.coinAccrual = m_coinAccrual;
    const QByteArray bytes = AquariumSave::encode(data);
    if (!bytes.isEmpty())
        m_deps.defaults.setValue(QString::fromLatin1(AquariumSave::kKey), bytes);
    m_lastWrite = m_deps.clock.steadyNow();
    m_dirty = false;
}

} // namespace nimbrel
