/*
 * Decides when the system is sampled and publishes the result. start(), the viewer count, the
 * settings and the timer itself all lead to refreshIfNeeded(), which works out whether anyone
 * needs the figures, starts or cancels the timer to match, and takes a sample if so. refresh()
 * does the sampling and can also be called directly. The settings must be assigned before start(),
 * which connects only to the object it finds then.
 */
#include "app/SystemControls/Monitor/SystemMonitorController.h"

#include "app/Settings/Settings.h"
#include "app/SystemControls/SystemControlsLog.h"

namespace nimbrel {

// Clock and scheduler are held by reference and must outlive the controller; the sampler is owned.
SystemMonitorController::SystemMonitorController(std::unique_ptr<SystemSampler> sampler,
                                                 Clock& clock, Scheduler& scheduler,
                                                 QObject* parent)
    : QObject(parent), m_sampler(std::move(sampler)), m_clock(clock), m_scheduler(scheduler) {}

SystemMonitorController::~SystemMonitorController() = default;

void SystemMonitorController::setSettings(Settings* settings) {
    m_settings = settings;
}

bool SystemMonitorController::needed() const {
    if (!m_settings || m_viewers <= 0)
        return false;
    if (m_settings->systemMonitorEnabled())
        return true;
    return m_settings->compactIslandEnabled() &&
           (m_settings->compactSlotLeft() == CompactSlot::systemMonitor ||
            m_settings->compactSlotRight() == CompactSlot::systemMonitor);
}

void SystemMonitorController::start() {
    if (m_started)
        return;
    m_started = true;
    // Needs m_started already set, as the timer is not created without it.
    refreshIfNeeded();
    if (Settings* s = m_settings) {
        // A switch turned on samples on the next turn of the loop, once all the changes of
        // one edit have landed.
        connect(s, &Settings::systemMonitorEnabledChanged, this,
                &SystemMonitorController::scheduleCheck);
        connect(s, &Settings::compactIslandEnabledChanged, this,
                &SystemMonitorController::scheduleCheck);
        connect(s, &Settings::compactSlotLeftChanged, this,
                &SystemMonitorController::scheduleCheck);
        connect(s, &Settings::compactSlotRightChanged, this,
                &SystemMonitorController::scheduleCheck);
    }
}

void SystemMonitorController::scheduleCheck() {
    // A pending check covers later changes too, because it reads the settings when it runs.
    if (!m_check.isPending())
        m_check = ScopedTask(m_scheduler, m_scheduler.after(std::chrono::milliseconds(0),
                                                            [this] { refreshIfNeeded(); }));
}

// Also the timer's callback, so each beat checks the need again. A viewer that arrives before
// start() gets a sample but no timer.
void SystemMonitorController::refreshIfNeeded() {
    const bool sampling = needed();
    if (sampling != m_sampling) {
        m_sampling = sampling;
        qCInfo(lcSystemControls, "SystemMonitor: sampling %s", sampling ? "on" : "off");
    }
    // The sampling beat runs only while some view on screen shows the figures: an island
    // that shows none is not woken for them.
    if (sampling && m_started && !m_timer.isPending())
        m_timer =
            ScopedTask(m_scheduler, m_scheduler.every(interval, [this] { refreshIfNeeded(); }));
    else if (!sampling)
        m_timer.cancel();
    if (sampling)
        refresh();
}

void SystemMonitorController::refresh() {
    const SteadyTime now = m_clock.steadyNow();
    // After a pause of, say, 10 s the differences start afresh instead of spanning the pause; a
    // gap of exactly 6 s still continues the series.
    if (m_lastSample && now - *m_lastSample > pauseGap)
        m_sampler->resetBaselines();
    // Recorded even when the sample turns out equal, or a steady machine would look like a pause.
    m_lastSample = now;
    const SysMetrics next = m_sampler->sample(m_m, now);
    if (next == m_m)
        return;
    m_m = next;
    emit metricsChanged();
}

void SystemMonitorController::addViewer() {
    ++m_viewers;
    emit viewersChanged();
    // Later viewers find the beat running and the latest sample in place.
    if (m_viewers == 1)
        refreshIfNeeded();
}

void SystemMonitorController::removeViewer() {
    // A surplus call must not push the count below zero, or the next viewer would not bring it to
    // 1 and start sampling.
    if (m_viewers <= 0)
        return;
    --m_viewers;
    emit viewersChanged();
    if (m_viewers == 0)
        refreshIfNeeded();
}

} // namespace nimbrel
