#pragma once

#include "app/LockScreen/LockWindowHost.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QPointF>

#include <memory>
#include <vector>

namespace nimbrel {

class Settings;
class ScreenLockMonitor;

// When the full-screen clock exists and when it shows: over the locked screens (stepping
// aside while the pointer moves, back after 20 s of stillness, re-fronted every 2 s), as the
// settings pane's preview, and as the screensaver. One per process, started once, never
// stopped. Main thread only.
class LockScreenController final : public QObject {
    Q_OBJECT
public:
    struct Deps {
        Settings& settings;
        LockWindowHost& host;
        const Clock& clock;
        Scheduler& scheduler;
        // The lock and unlock announcements and the displays' sleep; may be null.
        ScreenLockMonitor* monitor = nullptr;
        // Asks the scene store to fetch a scene; may be empty.
        std::function<void(const QString&)> ensureSceneReady;
    };

    static constexpr double kIdleReshowSeconds = 20.0;
    static constexpr double kMoveThreshold = 2.0;
    static constexpr std::chrono::milliseconds kRefrontInterval{2000};
    static constexpr std::chrono::milliseconds kPollInterval{250};
    static constexpr std::chrono::milliseconds kArmDelay{500};

    explicit LockScreenController(Deps deps, QObject* parent = nullptr);
    ~LockScreenController() override;

    void start();
    void show(bool preview);
    void showScreensaver();
    void hide();

    // The system's announcements (also reachable from the monitor).
    void screenLocked();
    void screenUnlocked();
    void displaysSlept();
    void displaysWoke();
    void screensChanged();

    int windowCount() const { return int(m_windows.size()); }
    bool isPreview() const { return m_isPreview; }
    bool lockActive() const { return m_lockActive; }
    bool overlayVisible() const { return m_overlayVisible; }
    bool reshowSuppressed() const { return m_reshowSuppressed; }
    bool screensaverActive() const { return m_screensaverActive; }
    bool armed() const { return m_ssArmed; }
    bool cursorHidden() const { return m_cursorHidden; }

signals:
    // Windows were built, removed, covered or uncovered.
    void stateChanged();

private:
    void build(LockWindowMode mode);
    bool handleInput(LockWindowMode mode, LockInput input);
    void setOverlayVisible(bool visible);
    void uncover();
    void startLockTimers();
    void refront();
    void pollMouse();
    void startScreensaverMonitor();
    double secondsSince(SteadyTime since) const;

    Deps m_deps;
    std::vector<std::unique_ptr<LockWindow>> m_windows;
    bool m_isPreview = false;
    bool m_lockActive = false;
    bool m_overlayVisible = false;
    ScopedTask m_refrontTimer;
    ScopedTask m_activityTimer;
    QPointF m_lastMouse;
    SteadyTime m_idleSince{};
    bool m_reshowSuppressed = false;
    bool m_screensaverActive = false;
    bool m_ssArmed = false;
    ScopedTask m_ssArmWork;
    bool m_cursorHidden = false;
    QMetaObject::Connection m_enabledSubscription;
};

} // namespace nimbrel
