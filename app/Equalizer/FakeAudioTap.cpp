/*
 * Stands in for a real tap by queueing completion callbacks, which completeStart() runs on demand
 * or start() runs at once.
 */
#include "app/Equalizer/FakeAudioTap.h"

#include "app/Equalizer/EqRenderer.h"

namespace nimbrel {

void FakeAudioTap::start(EqShared& s, EqRenderer& r, std::function<void(AudioTapResult)> done) {
    ++startCalls;
    shared = &s;
    renderer = &r;
    built = true;
    m_pending.push_back(std::move(done));
    if (autoComplete)
        completeStart(autoComplete->ok, autoComplete->error, autoComplete->sampleRate);
}

void FakeAudioTap::stop() {
    ++stopCalls;
    built = false;
}

void FakeAudioTap::completeStart(bool ok, const QString& error, double sampleRate, int index) {
    if (m_pending.empty())
        return;
    // A negative index takes the newest start; 0 takes the oldest.
    const auto at = index < 0 ? m_pending.end() - 1 : m_pending.begin() + index;
    // Taken out of the list before it is called, because the callback may start the tap again and
    // add to m_pending.
    auto done = std::move(*at);
    m_pending.erase(at);
    if (ok && renderer)
        renderer->prepare(sampleRate);
    if (!ok)
        built = false;
    done(AudioTapResult{ok, error, sampleRate, QStringLiteral("fake-sink")});
}

void FakeAudioTap::raiseDeviceChange(const QString& reason) {
    if (m_deviceChanged)
        m_deviceChanged(reason);
}

} // namespace nimbrel
