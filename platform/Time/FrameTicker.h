#pragma once

#include "platform/Time/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace nimbrel {

// The one beat every continuous animation moves on: 30 ticks a second on a scheduler,
// running only while something subscribes. Animations that each kept a timer of their own
// fell out of step, so the window drew a frame for each of them (twice the rate for two);
// on one beat their changes land in the same frame. A subscriber that has nothing to show
// unsubscribes, and when none is left the beat stops.
class FrameTicker {
public:
    static constexpr std::chrono::milliseconds kInterval{33};

    explicit FrameTicker(Scheduler& scheduler) : m_scheduler(scheduler) {}
    FrameTicker(const FrameTicker&) = delete;
    FrameTicker& operator=(const FrameTicker&) = delete;

    // The beat of `scheduler`, shared by everything that animates on it (made on first use,
    // kept for the life of the process).
    static FrameTicker& of(Scheduler& scheduler);
    // The beat of the main thread's scheduler.
    static FrameTicker& shared() { return of(Scheduler::main()); }

    // `who` is called on every beat until it unsubscribes; subscribing again replaces its
    // callback. Both may be called from inside a beat: a subscriber removed there is not
    // called any more, one added there is first called on the next beat.
    void subscribe(const void* who, std::function<void()> onTick);
    void unsubscribe(const void* who);
    bool isSubscribed(const void* who) const;
    bool isTicking() const { return m_task.isPending(); }

private:
    struct Subscriber {
        const void* who;
        std::uint64_t serial;
        std::function<void()> onTick;
    };
    void tick();
    void updateTask();

    Scheduler& m_scheduler;
    std::vector<Subscriber> m_subscribers;
    std::uint64_t m_nextSerial = 1;
    ScopedTask m_task;
};

// A member that keeps one object subscribed to a beat while it wants frames: set(true)
// subscribes, set(false) or destruction unsubscribes.
class FrameSubscription {
public:
    FrameSubscription() = default;
    FrameSubscription(const FrameSubscription&) = delete;
    FrameSubscription& operator=(const FrameSubscription&) = delete;
    ~FrameSubscription() { stop(); }

    // Subscribes `onTick` to `ticker` (leaving any other beat first). With a longer
    // `interval` it is called on every n-th beat, n the interval in whole beats (66 ms:
    // every second beat), so slower animations still move in the frames of the others.
    void start(FrameTicker& ticker, std::function<void()> onTick,
               std::chrono::milliseconds interval = FrameTicker::kInterval);
    void stop();
    bool active() const { return m_ticker != nullptr; }
    // How many beats one call of `onTick` takes.
    int beatsPerCall() const { return m_beats; }

private:
    FrameTicker* m_ticker = nullptr;
    int m_beats = 1;
    int m_skipped = 0;
};

} // namespace nimbrel
