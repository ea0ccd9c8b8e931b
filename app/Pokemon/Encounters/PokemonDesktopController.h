#pragma once

#include "platform/Time/Scheduler.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>

namespace nimbrel {

class Clock;
class IdleTime;
class PokemonStore;
class RandomSource;

// Where the wild encounter lives: a small panel on the desktop and, while the pointer is
// over it, an information panel beside it. Coordinates are global, y downwards.
class PokemonEncounterPanels {
public:
    static constexpr QSizeF kPanelSize{120, 100};
    virtual ~PokemonEncounterPanels() = default;
    // Opens (or moves) the encounter panel with its top-left corner at `origin`.
    virtual void show(QPointF origin) = 0;
    // Closes the encounter panel (and whatever belongs to it: the information panel, the
    // ball menu).
    virtual void close() = 0;
    // The visible area of the screen under the pointer; nothing without a screen.
    virtual std::optional<QRectF> screenArea() const = 0;
    // The visible area of the screen that holds the encounter panel, else the one under the
    // pointer.
    virtual std::optional<QRectF> panelScreenArea() const { return screenArea(); }

    // The information panel: the size its content asks for, opening it at `origin`.
    virtual QSizeF infoSize() = 0;
    virtual void showInfo(QPointF origin) = 0;
    virtual void closeInfo() = 0;

    // Called by the panels' views when the pointer enters (true) or leaves (false) one.
    std::function<void(bool)> onHover;
    // Called once after the screens were added, removed, moved or resized.
    std::function<void()> onScreensChanged;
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
    // The longest the controller sleeps between two looks at the time, so a wall clock set
    // by hand delays nothing by more than this.
    static constexpr std::chrono::milliseconds kLongestSleep{60'000};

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
    // The screens changed: the information panel closes and the shown panel moves to a new
    // place on the screen under the pointer.
    void screensChanged();
    // The pointer entered (true) or left (false) the encounter panel or the information
    // panel: the information panel opens beside a waiting Pokémon, and closes 0.35 s after
    // the pointer has left both.
    void hoverChanged(bool inside);

    bool running() const { return m_running; }
    bool paused() const { return m_paused; }
    // Whether a wake-up is due: only while the game is on and the user is here, and only at
    // the next moment something falls due (an encounter's expiry, the next spawn attempt,
    // the biome's change), never more often.
    bool ticking() const { return m_tick != 0; }
    // Seconds since 2001 of the next thing that falls due; nothing while asleep for good.
    std::optional<double> nextDue() const;
    bool panelShown() const { return m_displayed.has_value(); }
    bool infoShown() const { return m_infoShown; }
    // The encounter panel's top-left corner while it is shown.
    QPointF panelOrigin() const { return m_origin; }
    // Seconds since 2001 of the next spawn attempt; nothing while switched off.
    std::optional<double> nextEncounter() const { return m_next; }
    // The origin of a panel of `size` placed at random on the area inset by 18 points, clear
    // of the areas to keep clear; anywhere on that area when they leave no room.
    QPointF randomOrigin(QSizeF size);
    // The screen areas a new panel keeps clear of (global coordinates): every island's, closed
    // or open, which holds the welcome too. Asked at each placement.
    void setKeepClear(std::function<QList<QRectF>()> areas) { m_keepClear = std::move(areas); }
    // Where the information panel of `info` size goes beside the encounter panel whose
    // top-left corner is `panel`: 34 points right of its centre, or left of it when it would
    // leave the area, vertically centred with it, kept inside the area inset by 8 points.
    static QPointF infoOrigin(QPointF panel, QSizeF info, const QRectF& screenArea);
    static constexpr int kHoverDismissMs = 350;

private:
    void enabledChanged();
    void configureTimer();
    void syncWindows();
    void syncEncounter();
    void showEncounter();
    void tick();
    void closeInfo();
    void showPanel();
    double now() const;
    double draw(double low, double high);

    Deps m_deps;
    bool m_running = false;
    bool m_paused = false;
    TaskId m_tick = 0;
    std::optional<QUuid> m_displayed;
    QPointF m_origin;
    bool m_infoShown = false;
    TaskId m_hoverDismiss = 0;
    std::optional<double> m_next;
    QMetaObject::Connection m_enabledConnection;
    QMetaObject::Connection m_encounterConnection;
    std::function<QList<QRectF>()> m_keepClear;
};

} // namespace nimbrel
