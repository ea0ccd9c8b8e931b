#pragma once

#include <functional>
#include <optional>

namespace nimbrel {

// The output volume of the system's default output device. Main thread; the backend does
// its work elsewhere and reports back on the main thread.
class AudioControl {
public:
    // A reading: the volume (0…1) or nothing when it could not be read, and whether the
    // current output's volume can be set at all.
    using UpdateHandler = std::function<void(std::optional<double> volume, bool ok)>;

    virtual ~AudioControl() = default;

    // Starts following the default output: `onUpdate` gets a reading now, then whenever the
    // device, its volume or its mute changes.
    virtual void start(UpdateHandler onUpdate) = 0;
    // Asks for a fresh reading.
    virtual void refresh() = 0;
    // Sets the volume (clamped into 0…1); the change comes back as a reading.
    virtual void setVolume(double level) = 0;
    // Whether a sound server answers: false until one has, and again after it went away. A
    // reading that is not ok while a server answers means the output itself has no volume
    // to set (no output device, or the equaliser switching outputs).
    virtual bool serverAnswers() const = 0;
};

} // namespace nimbrel
