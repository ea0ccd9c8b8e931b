#pragma once

#include "app/Equalizer/AudioTap.h"
#include "platform/Time/Scheduler.h"

#include <QObject>

#include <memory>

namespace nimbrel {

// The equaliser's tap on PipeWire. Capture is a virtual sink of our own ("Nimbrel
// Equalizer", F32 stereo) made the default output while the equaliser runs, so every
// application's stream follows it; playback is a stream pinned to the output that was the
// default before (not following the default, so it can never feed our own sink).
//
// The output that was the configured default is written to `stateFile` while we hold the
// default, so that recover() can give it back after a crash.
class PipeWireTap final : public QObject, public AudioTap {
    Q_OBJECT
public:
    static constexpr const char* kSinkName = "nimbrel_equalizer";
    static constexpr const char* kPlaybackName = "nimbrel_equalizer_output";
    static constexpr double kSampleRate = 48000.0;
    static constexpr std::chrono::milliseconds kStartTimeout{4000};

    PipeWireTap(QString stateFile, Scheduler& scheduler, QObject* parent = nullptr);
    ~PipeWireTap() override;

    void start(EqShared& shared, EqRenderer& renderer,
               std::function<void(AudioTapResult)> done) override;
    void stop() override;
    bool playbackRunning() const override;
    void setDeviceChangedHandler(std::function<void(const QString&)> handler) override;
    void recover() override;

    // The node name playback is pinned to while running, else empty.
    QString currentTarget() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace nimbrel
