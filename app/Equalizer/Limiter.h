#pragma once

#include <cstddef>
#include <vector>

namespace nimbrel {

// Lookahead peak limiter for interleaved stereo. The gain that a sample needs is known
// `lookahead` frames before the sample leaves: the gain curve is the running minimum of the
// needed gains over that window, smoothed by a moving average of the same length. Every
// value averaged is at most the gain the delayed sample needs, so the output never exceeds
// the ceiling, and the gain moves over a whole window instead of stepping.
//
// prepare() allocates (main thread, before audio runs); process() does not.
class PeakLimiter {
public:
    static constexpr double kDefaultCeiling = 0.944; // −0.5 dBFS
    static constexpr double kLookaheadSeconds = 0.002;
    static constexpr double kReleaseSeconds = 0.08;

    void prepare(double sampleRate, double ceiling = kDefaultCeiling);
    void reset();
    // In place, `frames` interleaved stereo frames.
    void process(float* interleaved, std::size_t frames);
    // Delay the limiter adds, in frames.
    std::size_t latency() const { return m_len; }
    double ceiling() const { return m_ceiling; }

private:
    // Nothing is limited and nothing was within the last window: a frame within the ceiling
    // then leaves the whole state as it is and passes unchanged.
    bool atRest() const;
    // While at rest: hands the leading frames within the ceiling through the delay line
    // unchanged, exactly as limitFrames() would. Returns how many it took.
    std::size_t passThrough(float* interleaved, std::size_t frames);
    // Limits the next frames, up to kChunk of them. Returns how many it took.
    std::size_t limitFrames(float* interleaved, std::size_t frames);
    static constexpr std::size_t kChunk = 64;
    // The minimum window as it is after a whole window of unity gains.
    void fillMinimaWithUnity();

    double m_ceiling = kDefaultCeiling;
    double m_releaseCoef = 0.0;
    std::size_t m_len = 1;
    // Delay line of the audio (interleaved).
    std::vector<float> m_delay;
    std::size_t m_pos = 0;
    // Running minimum of the envelope over the last m_len + 1 frames, without branches: the
    // frames fall into blocks of that length, and the window is the minimum so far of the
    // current block together with the minimum of the tail of the previous one.
    std::size_t m_window = 2;
    std::vector<double> m_block;      // envelope of the current block
    std::vector<double> m_prevSuffix; // [i]: minimum of the previous block from i to its end
    std::size_t m_blockPos = 0;
    double m_blockMin = 1.0;
    // Frames in a row whose envelope was exactly 1.
    std::size_t m_unityRun = 0;
    // Moving average of the minima.
    std::vector<double> m_avg;
    double m_avgSum = 0.0;
    double m_env = 1.0;
};

} // namespace nimbrel
