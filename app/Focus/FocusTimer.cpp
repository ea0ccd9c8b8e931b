/*
 * Runs the countdown as a small state machine. While running, a repeating task calls tick, which
 * takes one second off and hands over to advance at zero; advance switches the mode, refills the
 * remaining time and either keeps the task going or pauses. Length, clock text, progress and
 * colour are derived from the mode, the minutes and the seconds left, so one changed signal
 * refreshes them all.
 */
#include "app/Focus/FocusTimer.h"

#include "app/Focus/FocusLauncher.h"
#include "app/Media/MediaStandIns.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>

#include <algorithm>
#include <memory>

namespace nimbrel {

FocusTimer::FocusTimer(Scheduler& scheduler, std::function<void()> chime, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_chime(std::move(chime)) {}

FocusTimer::~FocusTimer() = default;

FocusTimer& FocusTimer::shared() {
    static FocusTimer* timer = [] {
        // The sound output is opened on the first chime, not at start-up.
        auto chime = [sound = std::make_shared<LazySystemSound>()] {
            sound->play(QStringLiteral("Glass"));
        };
        return new FocusTimer(Scheduler::main(), chime, qApp);
    }();
    return *timer;
}

FocusTimer* FocusTimer::create(QQmlEngine*, QJSEngine*) {
    FocusTimer* timer = &shared();
    QJSEngine::setObjectOwnership(timer, QJSEngine::CppOwnership);
    return timer;
}

int FocusTimer::total() const {
    return (m_mode == Mode::rest ? m_restMinutes : m_focusMinutes) * 60;
}

// Pads both parts to two digits: 65 seconds give "01:05", and 6000 give "100:00".
QString FocusTimer::formatClock(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(rest, 2, 10, QLatin1Char('0'));
}

QString FocusTimer::clockText() const {
    return formatClock(m_remaining);
}

double FocusTimer::progress() const {
    const int length = total();
    if (length < 1)
        return 0.0;
    // With 1500 seconds in the period and 1125 left this is 1 - 0.75 = 0.25.
    return std::clamp(1.0 - double(m_remaining) / double(length), 0.0, 1.0);
}

QColor FocusTimer::accent() const {
    return m_mode == Mode::rest ? QColor::fromRgbF(0.55f, 0.70f, 0.95f)
                                : QColor::fromRgbF(0.45f, 0.78f, 0.62f);
}

QString FocusTimer::modeKey() const {
    return m_mode == Mode::rest ? QStringLiteral("focus.modeRest")
                                : QStringLiteral("focus.modeFocus");
}

QVariantList FocusTimer::presets() {
    QVariantList out;
    for (const FocusPreset& preset : kFocusPresets)
        out.append(QVariantMap{{QStringLiteral("title"), QString::fromLatin1(preset.title)},
                               {QStringLiteral("focus"), preset.focus},
                               {QStringLiteral("rest"), preset.rest}});
    return out;
}

void FocusTimer::start() {
    if (m_running)
        return;
    // A countdown at zero is refilled first; otherwise a paused one goes on from where it stopped.
    if (m_remaining < 1)
        m_remaining = total();
    m_running = true;
    // The task dies with this object (ScopedTask), so a firing never outlives it.
    m_timer =
        ScopedTask(m_scheduler, m_scheduler.every(std::chrono::seconds(1), [this] { tick(); }));
    emit changed();
}

void FocusTimer::pause() {
    m_timer.cancel();
    if (!m_running)
        return;
    m_running = false;
    emit changed();
}

// Pausing comes first and may emit by itself, so resetting a running countdown can emit changed
// twice.
void FocusTimer::reset() {
    pause();
    if (m_remaining == total())
        return;
    m_remaining = total();
    emit changed();
}

// The new minutes must be set before total is read. The mode stays as it is, so during a rest the
// countdown restarts at the new rest length; a focus of 0 becomes 1 minute, or 60 seconds.
void FocusTimer::setDurations(int focus, int rest) {
    m_focusMinutes = std::max(1, focus);
    m_restMinutes = std::max(1, rest);
    pause();
    m_remaining = total();
    emit changed();
}

void FocusTimer::advance(bool playChime, bool autoStart) {
    if (m_mode == Mode::rest) {
        m_mode = Mode::focus;
    } else {
        ++m_completedFocus;
        m_mode = Mode::rest;
    }
    // Has to follow the mode switch, since total depends on the mode. It also precedes the chime
    // and the signal, so both find the new period in place.
    m_remaining = total();
    if (playChime && m_chime)
        m_chime();
    emit changed();
    if (autoStart) {
        // A running countdown simply keeps firing into the new period.
        if (!m_timer.isPending())
            start();
    } else {
        pause();
    }
}

void FocusTimer::tick() {
    if (!m_running)
        return;
    if (m_remaining > 0)
        --m_remaining;
    if (m_remaining < 1) {
        // Returns right after, because advance has already emitted changed for the new period.
        advance(true, true);
        return;
    }
    emit changed();
}

} // namespace nimbrel
