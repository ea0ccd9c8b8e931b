/*
 * Keeps at most one wished signature and lets pump() alone decide when it goes out. request() and
 * finished() call pump(), which also re-arms itself by timer while the wish is not yet due.
 */
#include "app/Music/LyricPacer.h"

#include <algorithm>
#include <utility>

namespace nimbrel {

LyricPacer::LyricPacer(Clock& clock, Scheduler& scheduler,
                       std::function<bool(const QString&)> start)
    : m_clock(clock), m_scheduler(scheduler), m_start(std::move(start)) {}

void LyricPacer::trackShown(const QString& signature) {
    if (signature == m_shown)
        return;
    const SteadyTime now = m_clock.steadyNow();
    // Judged from the outgoing track's start, so it must precede the update of m_shownSince. If
    // that track lasted 400 ms, the new one's lookup is due 1000 ms after its own start.
    m_previousHeld = now - m_shownSince >= kHold;
    m_shown = signature;
    m_shownSince = now;
    if (m_wanted && *m_wanted != signature)
        drop();
}

void LyricPacer::request(const QString& signature) {
    if (signature != m_shown)
        trackShown(signature);
    m_wanted = signature;
    pump();
}

void LyricPacer::drop() {
    m_wanted.reset();
    m_wake.cancel();
}

void LyricPacer::finished() {
    m_running = false;
    pump();
}

void LyricPacer::pump() {
    m_wake.cancel();
    if (!m_wanted || m_running)
        return;
    const SteadyTime now = m_clock.steadyNow();
    while (!m_starts.empty() && now - m_starts.front() >= kWindow)
        m_starts.pop_front();
    SteadyTime due = now;
    if (!m_previousHeld)
        due = std::max(due, m_shownSince + kHold);
    if (m_starts.size() >= std::size_t(kMaxPerMinute))
        due = std::max(due, m_starts.front() + kWindow);
    if (due > now) {
        // Rounded up, so the timer is not set short of the due moment.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
        m_wake = ScopedTask(m_scheduler, m_scheduler.after(wait, [this] { pump(); }));
        return;
    }
    const QString signature = *std::exchange(m_wanted, std::nullopt);
    // Set before the callback, so a request() made inside it cannot start a second lookup.
    m_running = true;
    if (m_start(signature))
        m_starts.push_back(now);
    else
        m_running = false;
}

} // namespace nimbrel
