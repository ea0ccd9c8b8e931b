#pragma once

#include "app/Equalizer/Biquad.h"
#include "app/Equalizer/EqShared.h"
#include "app/Equalizer/Limiter.h"
#include "app/Equalizer/StereoCascade.h"

#include <array>
#include <cstddef>
#include <memory>

namespace nimbrel {

// The render side of the equaliser: drains the main ring and the active application slots,
// feeds the analyser, applies width and balance, the headroom gain, ten peaking bands and
// the limiter. Gain changes glide (about 20 ms) so a moving slider never clicks.
//
// prepare() runs on the main thread while no callback runs; render() on the audio thread,
// without locks or allocation.
class EqRenderer {
public:
    static constexpr double kBandOctaves = 1.0;
    static constexpr std::size_t kSmoothBlock = 32;

    explicit EqRenderer(EqShared& shared);

    void prepare(double sampleRate);
    double sampleRate() const { return m_sampleRate; }
    // Writes `frames` interleaved stereo frames. Returns false when nothing was captured (the
    // output is then the filters' tail only, usually silence).
    bool render(float* out, std::size_t frames);
    // Runs the DSP chain alone on interleaved frames in place (no ring, no analyser).
    void process(float* io, std::size_t frames);
    std::size_t latency() const { return m_limiter.latency(); }

private:
    // One glide step towards the settings' gains; true while some gain is still moving.
    bool updateGains();

    EqShared& m_shared;
    double m_sampleRate = 48000.0;
    std::array<PeakingShape, kEqBandCount> m_shapes{};
    std::array<double, kEqBandCount> m_curDb{};
    // Left and right of each band together; the bands at 0 dB are left out of the cascade.
    std::array<StereoBiquad, kEqBandCount> m_bands{};
    double m_curGlobalDb = 0.0;
    double m_globalLinear = 1.0;
    double m_smooth = 1.0;
    PeakLimiter m_limiter;
    std::unique_ptr<float[]> m_scratch{new float[kEqMaxBlock * 2]()};
};

} // namespace nimbrel
