#pragma once

#include "app/Equalizer/AudioTap.h"

#include <optional>
#include <vector>

namespace nimbrel {

// A tap for tests: starts stay pending until the test completes them, device changes are
// raised by hand, and every call is counted.
class FakeAudioTap final : public AudioTap {
public:
    void start(EqShared& shared, EqRenderer& renderer,
               std::function<void(AudioTapResult)> done) override;
    void stop() override;
    bool playbackRunning() const override { return built && playing; }
    void setDeviceChangedHandler(std::function<void(const QString&)> handler) override {
        m_deviceChanged = std::move(handler);
    }
    bool rebuildsOnLongSilence() const override { return longSilenceRebuild; }
    void recover() override { ++recoverCalls; }

    int pendingStarts() const { return int(m_pending.size()); }
    // Completes a pending start (the newest by default), even one a stop() overtook, so tests
    // can check that late completions are ignored. A failure tears down what it built.
    void completeStart(bool ok, const QString& error = {}, double sampleRate = 48000.0,
                       int index = -1);
    void raiseDeviceChange(const QString& reason = QStringLiteral("test"));

    int startCalls = 0;
    int stopCalls = 0;
    int recoverCalls = 0;
    bool built = false;
    bool playing = true;
    bool longSilenceRebuild = false;
    // When set, every start completes at once with this outcome.
    std::optional<AudioTapResult> autoComplete;
    EqShared* shared = nullptr;
    EqRenderer* renderer = nullptr;

private:
    std::vector<std::function<void(AudioTapResult)>> m_pending;
    std::function<void(const QString&)> m_deviceChanged;
};

} // namespace nimbrel
