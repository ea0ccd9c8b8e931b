#include "platform/Time/FrameTicker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace nimbrel {

FrameTicker& FrameTicker::of(Scheduler& scheduler) {
    // One beat per scheduler; main-thread only, like the schedulers themselves. Tickers are
    // never freed: a test's scheduler may go before the process ends, and a ticker without
    // subscribers holds no task on it.
    static std::map<Scheduler*, std::unique_ptr<FrameTicker>> tickers;
    auto& ticker = tickers[&scheduler];
    if (!ticker)
        ticker = std::make_unique<FrameTicker>(scheduler);
    return *ticker;
}

void FrameTicker::subscribe(const void* who, std::function<void()> onTick) {
    const auto it = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                                 [who](const Subscriber& s) { return s.who == who; });
    if (it != m_subscribers.end())
        it->onTick = std::move(onTick);
    else
        m_subscribers.push_back({who, m_nextSerial++, std::move(onTick)});
    updateTask();
}

void FrameTicker::unsubscribe(const void* who) {
    std::erase_if(m_subscribers, [who](const Subscriber& s) { return s.who == who; });
    updateTask();
}

bool FrameTicker::isSubscribed(const void* who) const {
    return std::any_of(m_subscribers.begin(), m_subscribers.end(),
                       [who](const Subscriber& s) { return s.who == who; });
}

void FrameTicker::tick() {
    // Subscribers come and go inside their callbacks: walk the serials of this beat's
    // subscribers and look each up again before calling it.
    std::vector<std::uint64_t> serials;
    serials.reserve(m_subscribers.size());
    for (const Subscriber& s : m_subscribers)
        serials.push_back(s.serial);
    for (const std::uint64_t serial : serials) {
        const auto it = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                                     [serial](const Subscriber& s) { return s.serial == serial; });
        if (it == m_subscribers.end())
            continue;
        // A copy: the callback may replace or remove itself.
        const std::function<void()> onTick = it->onTick;
        if (onTick)
            onTick();
    }
}

void FrameTicker::updateTask() {
    if (m_subscribers.empty())
        m_task.cancel();
    else if (!m_task.isPending())
        m_task = ScopedTask(m_scheduler, m_scheduler.every(kInterval, [this] { tick(); }));
}

void FrameSubscription::start(FrameTicker& ticker, std::function<void()> onTick,
                              std::chrono::milliseconds interval) {
    if (m_ticker && m_ticker != &ticker)
        m_ticker->unsubscribe(this);
    m_ticker = &ticker;
    m_beats = std::max<int>(
        1, int(std::lround(double(interval.count()) / double(FrameTicker::kInterval.count()))));
    m_skipped = 0;
    ticker.subscribe(this, [this, onTick = std::move(onTick)] {
        if (++m_skipped < m_beats)
            return;
        m_skipped = 0;
        onTick();
    });
}

void FrameSubscription::stop() {
    if (m_ticker)
        m_ticker->unsubscribe(this);
    m_ticker = nullptr;
}

} // namespace nimbrel
