#pragma once

#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <optional>

namespace nimbrel {

class Clock;
class IdleTime;
class PokemonStore;
class RandomSource;

// Where the wild encounter panel lives: a small window on the desktop.
class PokemonEncounterPanels {
public:
    static constexpr QSizeF kPanelSize{120, 100};
    virtual ~PokemonEncounterPanels() = default;
    // Opens (or moves) the encounter panel with its top-left corner at `origin`.
    virtual void show(QPointF origin) = 0;
    virtual void close() = 0;
    // The visible area of the screen under the pointer; nothing without a screen.
    virtual std::optional<QRectF> screenArea() const = 0;
};

// Decides when a wild Pokémon may appear on the desktop, asks the store for it and keeps the
// encounter panel in step with the store's encounter. A first one comes 5 to 15 s after the
// game is switched on; after that one every 2 to 8 minutes, only while the user is at the
// computer (input in the last 120 s) and never while the machine sleeps, another session is
// in front or the screen is locked. Main thread only.
class PokemonDesktopController final : public QObject {
    Q_OBJECT
public:
    static constexpr double kIdleLimit = 120;

    struct Deps {
        PokemonStore& store;
        Clock& clock;
        Scheduler& scheduler;
        RandomSource& random;
        IdleTime* idle; // null: the user counts as present
        PokemonEncounterPanels& panels;
    };
    explicit PokemonDesktopController(Deps deps);
    ~PokemonDesktopController() override;

    void start();
    void stop();
    // Sleep, session switch or lock (true); back (false).
    void setPaused(bool paused);
    // The screens changed: the shown panel moves to a new place.
    void screensChanged();

    bool running() const { return m_running; }
    bool paused() const { return m_paused; }
    bool ticking() const { return m_tick != 0; }
    bool panelShown() const { return m_displayed.has_value(); }
    // Seconds since 2001 of the next spawn attempt; nothing while switched off.
    std::optional<double> nextEncounter() const { return m_next; }
    // The origin of a panel of `size` placed at random on the area inset by 18 points.
    QPointF randomOrigin(QSizeF size);

private:
    void enabledChanged();
    void configureTimer();
    void syncWindows();
    void syncEncounter();
    void tick();
    double now() const;
    double draw(double low, double high);

    Deps m_deps;
    bool m_running = false;
    bool m_paused = false;
    TaskId m_tick = 0;
    std::optional<QUuid> m_displayed;
    std::optional<double> m_next;
    QMetaObject::Connection m_enabledConnection;
    QMetaObject::Connection m_encounterConnection;
};

} // namespace nimbrel
