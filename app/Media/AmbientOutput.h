#pragma once

#include <QString>

#include <memory>

namespace nimbrel {

// What an output pulls its samples from: fills `frames` frames of `channels` interleaved
// 32-bit floats. Called on the output's audio thread; must not lock or allocate.
class AmbientSource {
public:
    virtual ~AmbientSource() = default;
    virtual void renderInterleaved(float* out, long frames, int channels) noexcept = 0;
};

// The audio engine the ambient mix plays through: stereo 32-bit float at 44,100 Hz. Created
// stopped; start() opens the stream (answering why not when it cannot) and pause() closes it,
// so a silent mixer costs nothing. Main thread only.
class AmbientOutput {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    virtual ~AmbientOutput() = default;
    virtual bool start(AmbientSource& source, QString* error) = 0;
    virtual void pause() = 0;
};

// The system's default output through Qt Multimedia (PipeWire or PulseAudio underneath), in
// the media library. The application uses LazyAmbientOutput, which opens that library.
std::unique_ptr<AmbientOutput> createQtAmbientOutput();

} // namespace nimbrel
