#pragma once

#include "platform/AudioControl/AudioControl.h"

#include <QList>

#include <algorithm>

namespace nimbrel {

// A scripted output device. Readings are delivered when the test says so (deliver()), the
// way the real backend's arrive later on the main thread.
class FakeAudioControl final : public AudioControl {
public:
    double volume = 0.5;
    bool settable = true;
    bool readFails = false;
    bool serverRuns = true;
    QList<double> written;
    int refreshes = 0;

    void start(UpdateHandler onUpdate) override { m_onUpdate = std::move(onUpdate); }
    void refresh() override { ++refreshes; }
    void setVolume(double level) override {
        written.append(level);
        volume = std::clamp(level, 0.0, 1.0);
    }
    bool serverAnswers() const override { return serverRuns; }
    void deliver() {
        if (m_onUpdate)
            m_onUpdate(readFails ? std::nullopt : std::optional<double>(volume), settable);
    }

private:
    UpdateHandler m_onUpdate;
};

} // namespace nimbrel
