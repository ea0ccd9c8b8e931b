#pragma once

#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace nimbrel {

// Decides when the lyric lookup of the track on show may go out, so that a player that
// changes its track many times a second never turns into a stream of requests to the lyric
// services. Rules, in steady time:
// - a track that replaces one that held for kHold is looked up at once (an ordinary track
//   change); a track that replaces one that did not (a storm of changes) waits until it has
//   held for kHold itself;
// - one lookup runs at a time; the one waiting is only ever the track on show, so the wish
//   of a track that is gone is dropped;
// - at most kMaxPerMinute lookups start in any minute; more wait for the oldest to age out.
// Main thread only.
class LyricPacer {
public:
    static constexpr std::chrono::milliseconds kHold{1000};
    static constexpr int kMaxPerMinute = 10;
    static constexpr std::chrono::milliseconds kWindow{60000};

    // `start` is called when a wish may go out, with the signature it was made for; it
    // answers whether a lookup really began (the track may have been answered meanwhile). A
    // lookup that began ends with finished(), never before `start` returns.
    LyricPacer(Clock& clock, Scheduler& scheduler, std::function<bool(const QString&)> start);

    // Another track is on show (an empty signature for none). A wish for the one before is
    // dropped.
    void trackShown(const QString& signature);
    // The track on show wants its lookup.
    void request(const QString& signature);
    // Nothing is wanted any more (lyrics switched off, the track needs none).
    void drop();
    // The running lookup ended.
    void finished();

    bool lookupRunning() const { return m_running; }
    bool waiting() const { return m_wanted.has_value(); }

private:
    void pump();

    Clock& m_clock;
    Scheduler& m_scheduler;
    std::function<bool(const QString&)> m_start;
    QString m_shown;
    SteadyTime m_shownSince{};
    bool m_previousHeld = true;
    bool m_running = false;
    std::optional<QString> m_wanted;
    std::deque<SteadyTime> m_starts; // within the last kWindow
    ScopedTask m_wake;
};

} // namespace nimbrel
