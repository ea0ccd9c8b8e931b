#pragma once

#include "app/Aquarium/AquariumModel.h"
#include "app/Aquarium/AquariumSave.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QHash>
#include <QObject>

#include <optional>

namespace nimbrel {

class Clock;
class RandomSource;
class UserDefaults;

// The idle aquarium: fish bought with coins grow while fed, drop coins while a tank view is
// shown (earning at half rate otherwise), and earn a capped grant for the time the program
// was not running. From start() it ticks once a second while a tank view is shown; while
// none is, the same seconds are counted when the game is read or acted on, and once when
// the last fed fish turns hungry, so an unseen tank wakes nobody. Main thread only.
//
// The record lives in the same store as the settings, so writes are coalesced: a change is
// written at most once a minute (kSaveInterval), and save() writes at once (at quit).
class AquariumGame final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kSaveInterval{60};
    static constexpr std::chrono::seconds kTickInterval{1};

    struct Deps {
        UserDefaults& defaults;
        const Clock& clock;
        Scheduler& scheduler;
        RandomSource& random;
    };
    // Loads the saved game (or sets up a fresh one) and grants the time away.
    explicit AquariumGame(Deps deps, QObject* parent = nullptr);
    ~AquariumGame() override;

    void start();
    void stop();

    // The readings below first count the seconds gone by unseen.
    qint64 coins() {
        settle();
        return m_coins;
    }
    const QList<Fish>& fish() {
        settle();
        return m_fish;
    }
    qint64 capacity() const { return m_capacity; }
    bool autoCollect() const { return m_autoCollect; }
    const QList<FloatingCoin>& floating() const { return m_floating; }
    std::optional<QString> offlineReport() const { return m_offlineReport; }
    void clearOfflineReport();
    double coinAccrual() {
        settle();
        return m_coinAccrual;
    }
    bool viewing() const { return m_viewing; }

    void setViewing(bool viewing);
    void feed();
    void collect(const FloatingCoin& coin);
    bool canBuy(FishSpecies species);
    void buy(FishSpecies species);
    void sell(const Fish& fish);
    void upgradeCapacity();
    void buyAutoCollect();
    void reset();
    // Writes the record now (the quit).
    void save();
    // One tick: the time since the last, at most kMaxTickSeconds.
    void tick();
    // Whether a wake-up is pending: the ticks of a shown tank, or the one at the last hunger.
    bool awake() const { return m_timer.isPending() || m_settle.isPending(); }

signals:
    void changed();

private:
    void load();
    void grantOffline();
    void freshGame();
    Fish newFish(FishSpecies species);
    // Something worth keeping changed: written within kSaveInterval of the last write.
    void requestSave();
    void bank(double coins);
    void advance(const QDateTime& now, double dt);
    void updateTimer();
    // Counts the whole seconds since the last tick while no tank is shown.
    void settle();
    // When the last fed fish turns hungry; nothing without fish.
    std::optional<QDateTime> lastHungerAt() const;

    Deps m_deps;
    qint64 m_coins = 50;
    QList<Fish> m_fish;
    qint64 m_capacity = 4;
    bool m_autoCollect = false;
    std::optional<QString> m_offlineReport;
    QList<FloatingCoin> m_floating;
    QDateTime m_lastSeen;
    bool m_viewing = false;
    QHash<QUuid, double> m_spawnAcc;
    double m_coinAccrual = 0;
    qint64 m_saveTick = 0;
    bool m_dirty = false;
    QDateTime m_lastTick;
    bool m_started = false;
    ScopedTask m_timer;
    ScopedTask m_settle;
    ScopedTask m_pendingSave;
    std::optional<SteadyTime> m_lastWrite;
};

} // namespace nimbrel
