/*
 * Decides when the lock-screen windows exist and whether they cover the screen, in three modes:
 * overlay during a lock, preview and screensaver. Monitor signals, launcher actions and screen
 * changes lead to show() or showScreensaver(), which both begin with hide(), so one set of windows
 * exists at a time. An overlay also runs two repeating timers: one keeps the windows in front, the
 * other polls the pointer, uncovers the locker on movement and covers it again after an idle
 * spell.
 */
#include "app/LockScreen/LockScreenController.h"

#include "app/LockScreen/LockScreenLauncher.h"
#include "app/LockScreen/ScreenLockMonitor.h"
#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"

#include <QLoggingCategory>
#include <QPointer>

#include <cmath>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcLockScreen, "nimbrel.lockscreen")

std::function<void()>& LockScreenLauncher::preview() {
    // Does nothing until start() installs the real action; returned by reference so that start()
    // and the destructor can replace it.
    static std::function<void()> action = [] {
    };
    return action;
}

std::function<void()>& LockScreenLauncher::screensaver() {
    static std::function<void()> action = [] {
    };
    return action;
}

namespace {
// X11 has no layer above the screen locker (lockers grab the input and keep their window on
// top), so the overlay stays at its own level. Said once per process.
bool overlaySpaceAvailable() {
    static const bool logged = [] {
        qCInfo(lcLockScreen, "LockScreen: no window layer above the screen locker on X11 — "
                             "the overlay stays at its own level");
        return true;
    }();
    Q_UNUSED(logged);
    return false;
}
} // namespace

// The later initialisers read m_deps because `deps` has already been moved from.
LockScreenController::LockScreenController(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_lastMouse(m_deps.host.pointer()),
      m_idleSince(m_deps.clock.steadyNow()) {}

LockScreenController::~LockScreenController() {
    // The launchers must not reach a controller that is gone.
    LockScreenLauncher::preview() = [] {
    };
    LockScreenLauncher::screensaver() = [] {
    };
    // Cancels the timers, whose callbacks capture this object, and gives the cursor back if the
    // screensaver had hidden it.
    hide();
}

void LockScreenController::start() {
    // The monitor is optional; without one the preview and screensaver can still be launched.
    if (ScreenLockMonitor* monitor = m_deps.monitor) {
        connect(monitor, &ScreenLockMonitor::locked, this, &LockScreenController::screenLocked);
        connect(monitor, &ScreenLockMonitor::unlocked, this, &LockScreenController::screenUnlocked);
        connect(monitor, &ScreenLockMonitor::displaysSlept, this,
                &LockScreenController::displaysSlept);
        connect(monitor, &ScreenLockMonitor::displaysWoke, this,
                &LockScreenController::displaysWoke);
    }
    observe(
        &m_deps.settings, &Settings::lockScreenEnabled, &Settings::lockScreenEnabledChanged, this,
        [this](bool on) {
            // A preview stays open when the setting goes off. Turning the setting on during a lock
            // shows nothing here; the overlay comes with the next screenLocked().
            if (!on && !m_windows.empty() && m_lockActive && !m_isPreview)
                hide();
        },
        ObserveOptions{true, false});
    // The launcher actions are static and can outlive this object, hence the guarded pointer.
    QPointer<LockScreenController> self(this);
    LockScreenLauncher::preview() = [self] {
        if (self)
            self->show(true);
    };
    LockScreenLauncher::screensaver() = [self] {
        if (self)
            self->showScreensaver();
    };
    if (m_deps.settings.lockScreenBackground() == LockScreenBackground::scene &&
        m_deps.ensureSceneReady)
        m_deps.ensureSceneReady(m_deps.settings.lockScreenSceneSlug());
}

void LockScreenController::screenLocked() {
    // Recorded even when the setting is off, since it describes the session and not the windows;
    // hide() leaves it alone for the same reason.
    m_lockActive = true;
    qCInfo(lcLockScreen, "LockScreen: the session locked");
    if (m_deps.settings.lockScreenEnabled())
        show(false);
}

void LockScreenController::screenUnlocked() {
    m_lockActive = false;
    qCInfo(lcLockScreen, "LockScreen: the session unlocked");
    // A preview survives the unlock; an overlay or a running screensaver ends.
    if (!m_isPreview)
        hide();
}

void LockScreenController::displaysSlept() {
    if (!m_lockActive || m_isPreview)
        return;
    m_reshowSuppressed = false;
    setOverlayVisible(true);
}

void LockScreenController::displaysWoke() {
    if (!m_lockActive || m_isPreview)
        return;
    uncover();
    // Blocks the idle re-cover in pollMouse(), so the locker stays visible after waking however
    // long the pointer rests. Movement past the threshold or another display sleep lifts the
    // block.
    m_reshowSuppressed = true;
    emit stateChanged();
}

void LockScreenController::screensChanged() {
    if (m_windows.empty())
        return;
    if (m_screensaverActive) {
        showScreensaver();
        return;
    }
    if (m_overlayVisible) {
        show(m_isPreview);
        return;
    }
    // Reached by an uncovered overlay and by a preview, which never sets m_overlayVisible. show()
    // resets both flags and covers the screen, so for an overlay the uncovered state and the
    // suppression are put back afterwards.
    const bool suppressed = m_reshowSuppressed;
    const bool preview = m_isPreview;
    show(preview);
    if (!preview) {
        uncover();
        m_reshowSuppressed = suppressed;
        emit stateChanged();
    }
}

void LockScreenController::build(LockWindowMode mode) {
    QPointer<LockScreenController> self(this);
    for (const QRect& screen : m_deps.host.screens()) {
        LockWindowHost::InputHandler input;
        // Overlay windows get an empty handler, as the locker holds the input; that mode notices
        // the user through pollMouse() instead.
        if (mode != LockWindowMode::overlay)
            input = [self, mode](LockInput kind) {
                return self && self->handleInput(mode, kind);
            };
        m_windows.push_back(m_deps.host.create(screen, mode, std::move(input)));
    }
}

void LockScreenController::show(bool preview) {
    // Replacing existing windows therefore emits stateChanged twice, once here and once when the
    // new ones are up.
    hide();
    m_isPreview = preview;
    build(preview ? LockWindowMode::preview : LockWindowMode::overlay);
    if (preview) {
        // With no screens there are no windows, and front() on an empty container would be
        // undefined.
        if (!m_windows.empty())
            m_deps.host.activate(*m_windows.front());
        for (auto& window : m_windows)
            window->orderFront();
        emit stateChanged();
        return;
    }
    overlaySpaceAvailable();
    // Emits stateChanged itself, unlike the preview branch above. The timers start after it, with
    // a fresh pointer position and idle time.
    setOverlayVisible(true);
    startLockTimers();
}

void LockScreenController::showScreensaver() {
    hide();
    m_screensaverActive = true;
    build(LockWindowMode::screensaver);
    if (!m_windows.empty())
        m_deps.host.activate(*m_windows.front());
    for (auto& window : m_windows)
        window->orderFront();
    if (!m_cursorHidden) {
        m_deps.host.setCursorHidden(true);
        m_cursorHidden = true;
    }
    startScreensaverMonitor();
    emit stateChanged();
}

// Until kArmDelay has passed, a key or scroll is let through, so the tail of the input that
// launched the screensaver does not end it. hide() cancels the pending task, so one run cannot arm
// the next.
void LockScreenController::startScreensaverMonitor() {
    m_ssArmed = false;
    m_ssArmWork = ScopedTask(m_deps.scheduler,
                             m_deps.scheduler.after(kArmDelay, [this] { m_ssArmed = true; }));
}

// Returns true when the input closed the windows. A preview never arms, so only a click or Escape
// ends it.
bool LockScreenController::handleInput(LockWindowMode mode, LockInput input) {
    // After the arming any press, key or scroll ends the screensaver; before it only what
    // would end a preview too: a click on a window or Escape.
    if (mode == LockWindowMode::screensaver && m_screensaverActive && m_ssArmed) {
        hide();
        return true;
    }
    if (input == LockInput::mouseDown || input == LockInput::escape) {
        hide();
        return true;
    }
    return false;
}

// Brings every mode back to the same starting state and can be called repeatedly: with no windows
// it emits nothing. The signal comes last, so listeners read fields that are already reset.
void LockScreenController::hide() {
    m_refrontTimer.cancel();
    m_activityTimer.cancel();
    m_ssArmWork.cancel();
    if (m_cursorHidden) {
        m_deps.host.setCursorHidden(false);
        m_cursorHidden = false;
    }
    const bool had = !m_windows.empty();
    m_windows.clear();
    m_isPreview = false;
    m_overlayVisible = false;
    m_screensaverActive = false;
    m_ssArmed = false;
    if (had)
        emit stateChanged();
}

void LockScreenController::setOverlayVisible(bool visible) {
    m_overlayVisible = visible;
    m_idleSince = m_deps.clock.steadyNow();
    for (auto& window : m_windows) {
        if (visible) {
            window->orderFront();
            if (!m_isPreview)
                overlaySpaceAvailable();
        } else {
            window->orderOut();
        }
    }
    emit stateChanged();
}

// Unlike setOverlayVisible(false) it emits nothing, which lets callers finish changing their flags
// before they signal.
void LockScreenController::uncover() {
    m_overlayVisible = false;
    m_idleSince = m_deps.clock.steadyNow();
    for (auto& window : m_windows)
        window->orderOut();
}

void LockScreenController::startLockTimers() {
    // Taken afresh so that movement made before the overlay appeared does not uncover it at the
    // first poll.
    m_lastMouse = m_deps.host.pointer();
    m_idleSince = m_deps.clock.steadyNow();
    m_reshowSuppressed = false;
    m_refrontTimer = ScopedTask(m_deps.scheduler,
                                m_deps.scheduler.every(kRefrontInterval, [this] { refront(); }));
    m_activityTimer = ScopedTask(m_deps.scheduler,
                                 m_deps.scheduler.every(kPollInterval, [this] { pollMouse(); }));
}

void LockScreenController::refront() {
    // Raising the windows while uncovered would hide the locker again.
    if (!m_overlayVisible)
        return;
    for (auto& window : m_windows)
        window->orderFront();
}

void LockScreenController::pollMouse() {
    const QPointF now = m_deps.host.pointer();
    // Distance since the previous poll, not since the overlay appeared: from (100, 100) to (103,
    // 104) it is 5. Drift that stays within kMoveThreshold per poll never counts as movement, and
    // neither does a step of exactly that length.
    const double distance = std::hypot(now.x() - m_lastMouse.x(), now.y() - m_lastMouse.y());
    m_lastMouse = now;
    if (distance > kMoveThreshold) {
        m_idleSince = m_deps.clock.steadyNow();
        m_reshowSuppressed = false;
        if (m_overlayVisible) {
            uncover();
            emit stateChanged();
        }
        return;
    }
    if (m_overlayVisible || m_reshowSuppressed)
        return;
    // Checked only at each poll, so the overlay returns at the first poll after the idle time is
    // reached, up to one kPollInterval late.
    if (secondsSince(m_idleSince) >= kIdleReshowSeconds)
        setOverlayVisible(true);
}

double LockScreenController::secondsSince(SteadyTime since) const {
    // A floating-point duration keeps fractions: 1500 ms gives 1.5, not 1.
    return std::chrono::duration<double>(m_deps.clock.steadyNow() - since).count();
}

} // namespace nimbrel
