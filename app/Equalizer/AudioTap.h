#pragma once

#include <QString>

#include <functional>

namespace nimbrel {

class EqRenderer;
class EqShared;

struct AudioTapResult {
    bool ok = false;
    // Why the start failed; shown after the panel's own prefix.
    QString error;
    double sampleRate = 48000.0;
    // The device the processed sound is played to.
    QString outputDevice;
};

// Where the equaliser's sound comes from and goes to. The backend captures everything the
// applications play, hands it to EqShared::capture() on its capture thread, and plays
// EqRenderer::render() to the real output device. Main thread only, except the audio
// callbacks it runs.
class AudioTap {
public:
    virtual ~AudioTap() = default;

    // Builds the chain: prepares `renderer` for the chain's rate before any callback runs,
    // then calls `done` once, on the main thread, unless stop() came first.
    virtual void start(EqShared& shared, EqRenderer& renderer,
                       std::function<void(AudioTapResult)> done) = 0;
    // Tears everything down and gives the output back to the device that had it. Safe when
    // nothing is built.
    virtual void stop() = 0;
    // Whether the playback side is still running (checked by the watchdog).
    virtual bool playbackRunning() const = 0;
    // Called on the main thread when the output device, its rate or the streams change in a
    // way that needs a rebuild; `reason` goes to the log.
    virtual void setDeviceChangedHandler(std::function<void(const QString& reason)> handler) = 0;
    // Whether a long silence should be treated as a stalled capture and rebuilt.
    virtual bool rebuildsOnLongSilence() const { return false; }
    // Undoes what a run that crashed left behind (our sink still the default output).
    virtual void recover() {}
};

} // namespace nimbrel
