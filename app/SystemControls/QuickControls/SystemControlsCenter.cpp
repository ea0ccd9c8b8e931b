/*
 * Keeps one stored level for volume and one for brightness, and moves changes both ways between
 * them and the devices. A nudge updates the stored level, writes it to the device its route names,
 * then clicks and raises the HUD. Levels that come back from the audio callback, a monitor's reply
 * or the backlight poll pass through the same setters but neither click nor raise the HUD.
 * configure() has to run first: it starts the audio and monitor services, and without its settings
 * the HUD stays hidden.
 */
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"

#include "app/Settings/Settings.h"
#include "app/SystemControls/QuickControls/DdcBrightness.h"
#include "app/SystemControls/SystemControlsLog.h"
#include "platform/AudioControl/AudioControl.h"
#include "platform/Backlight/Backlight.h"
#include "platform/Sound/SystemSound.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

const QString kClick = QStringLiteral("Pop");
constexpr double kClickVolume = 0.35;

// Index of the nearest step, so two levels can be compared by step: 0.51 / 0.025 = 20.4 gives 20,
// 0.52 / 0.025 = 20.8 gives 21.
long stepOf(double level) {
    // Halves away from zero, as std::round does.
    return std::lround(level / SystemControlsCenter::kStep);
}

} // namespace

SystemControlsCenter::SystemControlsCenter(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {}

// Callbacks given to the audio and monitor services hold their own copy of this shared flag, so
// they can still read it after the centre is gone and return before touching a member.
SystemControlsCenter::~SystemControlsCenter() {
    *m_alive = false;
}

void SystemControlsCenter::setDialDragging(bool on) {
    if (m_dialDragging == on)
        return;
    m_dialDragging = on;
    emit dialDraggingChanged();
}

bool SystemControlsCenter::externalBlocked() const {
    if (!m_deps.ddc)
        return false;
    const DdcAccess access = m_deps.ddc->access();
    return access == DdcAccess::noI2cDev || access == DdcAccess::noPermission;
}

// The fallback is asked anew on each call, so it can change between calls; the result is empty
// when no dial named a display and no default is set.
QString SystemControlsCenter::effectiveDisplay() const {
    if (!m_targetDisplay.isEmpty())
        return m_targetDisplay;
    return m_deps.defaultDisplay ? m_deps.defaultDisplay() : QString();
}

// The backlight is tried first, so a built-in panel that also answers over DDC still goes through
// the backlight.
SystemControlsCenter::Route SystemControlsCenter::route(const QString& display) const {
    if (m_deps.backlight && m_deps.backlight->available() && m_deps.isBuiltIn &&
        m_deps.isBuiltIn(display))
        return Route::builtIn;
    if (m_deps.ddc && m_deps.ddc->hasService(display))
        return Route::ddc;
    return Route::none;
}

void SystemControlsCenter::configure(Settings& settings) {
    // A second call would start the audio twice and double the connections below.
    if (m_configured)
        return;
    m_configured = true;
    m_settings = &settings;
    m_deps.audio.start([this, alive = m_alive](std::optional<double> volume, bool ok) {
        if (!*alive)
            return;
        // The reason may change while the state does not.
        const bool serverAnswers = m_deps.audio.serverAnswers();
        // The problem key shares volumeOKChanged as its notifier, so a changed reason must emit it
        // even when `ok` stays the same. The branches below emit it once, not twice, when both
        // change.
        const bool reasonChanged = serverAnswers != m_audioServerAnswers;
        m_audioServerAnswers = serverAnswers;
        if (ok != m_volumeOK)
            setVolumeOK(ok);
        else if (reasonChanged)
            emit volumeOKChanged();
        // Differences up to kEcho count as the device's rounding of a level already held: with
        // 0.500 stored, 0.503 is ignored and 0.510 is taken.
        if (volume && std::abs(*volume - m_volume) > kEcho)
            setVolumeValue(*volume);
    });
    // Both connections come before start(), so a change announced while it runs is not missed.
    if (m_deps.ddc) {
        // A scan finishes after start-up: the brightness route may have changed with it.
        connect(m_deps.ddc, &DdcBrightness::servicesChanged, this,
                &SystemControlsCenter::refreshBrightness);
        connect(m_deps.ddc, &DdcBrightness::servicesChanged, this,
                &SystemControlsCenter::externalBlockedChanged);
        m_deps.ddc->start();
    }
    refreshBrightness();
}

void SystemControlsCenter::refreshBrightness() {
    const QString display = effectiveDisplay();
    switch (route(display)) {
    case Route::builtIn:
        setBrightnessOK(true);
        // A failed read keeps the last level; brightness still counts as available because the
        // route exists.
        if (const auto level = m_deps.backlight->read())
            setBrightnessValue(*level);
        break;
    case Route::ddc:
        setBrightnessOK(true);
        m_deps.ddc->read(display, [this, alive = m_alive, display](std::optional<double> level) {
            // An answer for a display that is no longer the target is stale.
            if (!*alive || !level || effectiveDisplay() != display)
                return;
            if (std::abs(*level - m_brightness) > kEcho)
                setBrightnessValue(*level);
        });
        break;
    case Route::none:
        setBrightnessOK(false);
        break;
    }
}

void SystemControlsCenter::nudgeActive(double delta) {
    const QCMode mode = m_mode;
    const bool ok = mode == QCMode::brightness ? m_brightnessOK : m_volumeOK;
    // A NaN would pass through the clamp, differ from every level and be stored, so it is stopped
    // here.
    if (!ok || !std::isfinite(delta))
        return;
    const double old = mode == QCMode::brightness ? m_brightness : m_volume;
    const double now = std::clamp(old + delta, 0.0, 1.0);
    // At either end of the range a further nudge stops here: no device write, no click and no HUD.
    if (now == old)
        return;
    if (mode == QCMode::brightness) {
        // The stored level moves before the device does, so a read-back of the new level falls
        // within kEcho and changes nothing.
        setBrightnessValue(now);
        const QString display = effectiveDisplay();
        switch (route(display)) {
        case Route::builtIn:
            m_deps.backlight->set(now);
            break;
        case Route::ddc:
            m_deps.ddc->set(display, now);
            break;
        case Route::none:
            break;
        }
    } else {
        setVolumeValue(now);
        m_deps.audio.setVolume(now);
    }
    // From 0.50 to 0.51 both round to step 20 and stay silent; from 0.51 to 0.52 the step goes
    // from 20 to 21 and clicks.
    if (stepOf(old) != stepOf(now))
        playTick();
    bumpHUD();
}

void SystemControlsCenter::switchMode(QCMode mode) {
    // Without a backlight or a monitor that answers there is no brightness to show.
    if (mode == m_mode || (mode == QCMode::brightness && !m_brightnessOK))
        return;
    m_mode = mode;
    emit modeChanged();
    bumpHUD();
}

// The mode switch alone does not raise the HUD; nudgeActive() does so if the level really moves.
void SystemControlsCenter::adjust(QCMode mode, double delta) {
    if (mode == QCMode::brightness && !m_brightnessOK)
        return;
    if (mode != m_mode) {
        m_mode = mode;
        emit modeChanged();
    }
    nudgeActive(delta);
}

void SystemControlsCenter::playTick() {
    // A desktop has no haptic feedback; only the click remains.
    if (!m_deps.sound)
        return;
    const SteadyTime now = m_deps.clock.steadyNow();
    // A dropped click leaves m_lastTickAt alone, so the gap runs from the last click played: after
    // one at 0 ms, 20 ms is dropped and 21 ms plays.
    if (m_lastTickAt && now - *m_lastTickAt <= kTickGap)
        return;
    m_lastTickAt = now;
    m_deps.sound->play(kClick, kClickVolume);
}

void SystemControlsCenter::panelAppeared(const std::optional<QString>& display) {
    ++m_visibleCount;
    m_deps.audio.refresh();
    if (display && !display->isEmpty())
        m_targetDisplay = *display;
    refreshBrightness();
    // Several dials share one poll; only the first to open starts it.
    if (!m_poll.isPending())
        m_poll = ScopedTask(m_deps.scheduler,
                            m_deps.scheduler.every(kPoll, [this] { pollBrightness(); }));
}

// The count stops at zero, so an extra close cannot unbalance later opens. The target display is
// kept, and nudges after closing still go to it.
void SystemControlsCenter::panelDisappeared() {
    if (m_visibleCount <= 1) {
        m_visibleCount = 0;
        m_poll.cancel();
    } else {
        --m_visibleCount;
    }
}

void SystemControlsCenter::pollBrightness() {
    // Only the backlight changes behind our back without telling (its keys); the volume has
    // its notifications and a monitor is too slow to poll.
    if (route(effectiveDisplay()) != Route::builtIn)
        return;
    if (const auto level = m_deps.backlight->read();
        level && std::abs(*level - m_brightness) > kEcho)
        setBrightnessValue(*level);
}

void SystemControlsCenter::bumpHUD() {
    if (m_settings && !m_settings->quickControlsHUD())
        return;
    showHUD();
    // Each change replaces the pending hide, so changes at 0 and 1000 ms hide the HUD at 2150 ms.
    m_hudHide =
        ScopedTask(m_deps.scheduler, m_deps.scheduler.after(kHudHold, [this] { hideHUD(); }));
}

void SystemControlsCenter::showHUD() {
    if (!m_settings)
        return;
    // Called even while the HUD is visible, so the window follows the pointer to another screen.
    if (m_deps.hud)
        m_deps.hud->show();
    if (m_hudVisible)
        return;
    // One turn later, so the window is on screen before its content slides in.
    m_hudShow =
        ScopedTask(m_deps.scheduler, m_deps.scheduler.after(std::chrono::milliseconds(0),
                                                            [this] { setHudVisible(true); }));
}

void SystemControlsCenter::hideHUD() {
    // A show still waiting for its turn would otherwise make the HUD visible again after this
    // hide.
    m_hudShow.cancel();
    setHudVisible(false);
    m_hudOrderOut = ScopedTask(m_deps.scheduler, m_deps.scheduler.after(kHudOrderOut, [this] {
        // A change during the 400 ms wait may have brought the HUD back; the window then stays.
        if (!m_hudVisible && m_deps.hud)
            m_deps.hud->orderOut();
    }));
}

// Compares exactly, without kEcho, so that even a tiny nudge is stored; callers that read from a
// device filter echoes themselves.
void SystemControlsCenter::setVolumeValue(double v) {
    if (v == m_volume)
        return;
    m_volume = v;
    emit volumeChanged();
}

QString SystemControlsCenter::volumeProblemKey() const {
    if (m_volumeOK)
        return {};
    return m_deps.audio.serverAnswers() ? QStringLiteral("qc.volNA")
                                        : QStringLiteral("qc.volNoServer");
}

void SystemControlsCenter::setVolumeOK(bool ok) {
    if (ok == m_volumeOK)
        return;
    m_volumeOK = ok;
    emit volumeOKChanged();
}

void SystemControlsCenter::setBrightnessValue(double v) {
    if (v == m_brightness)
        return;
    m_brightness = v;
    emit brightnessChanged();
}

// With the guards in switchMode() and adjust(), this keeps brightness from remaining the active
// mode while it is unavailable.
void SystemControlsCenter::setBrightnessOK(bool ok) {
    if (ok == m_brightnessOK)
        return;
    m_brightnessOK = ok;
    emit brightnessOKChanged();
    // The dial and the HUD leave brightness out while there is none to set.
    if (!ok && m_mode == QCMode::brightness) {
        m_mode = QCMode::volume;
        emit modeChanged();
    }
}

void SystemControlsCenter::setHudVisible(bool on) {
    if (on == m_hudVisible)
        return;
    m_hudVisible = on;
    emit hudVisibleChanged();
}

} // namespace nimbrel
