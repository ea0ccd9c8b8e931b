#pragma once

#include <array>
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
    // The state is kept as distances from unity gain (1 - gain): the release then is one
    // product and the limiting a maximum, and the running minimum of gains is a running
    // maximum of distances.
    //
    // Nothing is limited and nothing was within the last window: a frame within the ceiling
    // then leaves the whole state as it is and passes unchanged.
    bool atRest() const;
    // While at rest: hands the leading frames within the ceiling through the delay line
    // unchanged, exactly as limitFrames() would. Returns how many it took.
    std::size_t passThrough(float* interleaved, std::size_t frames);
    // Limits the next frames, up to kChunk of them. Returns how many it took.
    std::size_t limitFrames(float* interleaved, std::size_t frames);
    static constexpr std::size_t kChunk = 64;
    // The maximum window as it is after a whole window at unity gain.
    void fillMaximaWithUnity();

    double m_ceiling = kDefaultCeiling;
    double m_releaseKeep = 1.0; // the share of the distance a frame of release keeps
    // Its powers 0 … kChunk - 1, and their inverses.
    std::array<double, kChunk> m_releaseKeepPow{};
    std::array<double, kChunk> m_releaseGrow{};
    std::size_t m_len = 1;
    // Delay line of the audio (interleaved).
    std::vector<float> m_delay;
    std::size_t m_pos = 0;
    // Distance of the envelope from unity.
    double m_env = 0.0;
    // Running maximum of the distances over the last m_len + 1 frames, without branches: the
    // frames fall into blocks of that length, and the window is the maximum so far of the
    // current block together with the maximum of the tail of the previous one.
    std::size_t m_window = 2;
    std::vector<double> m_block;      // distances of the current block
    std::vector<double> m_prevSuffix; // [i]: maximum of the previous block from i to its end
    std::size_t m_blockPos = 0;
    double m_blockMax = 0.0;
    // Frames in a row whose distance was exactly 0.
    std::size_t m_unityRun = 0;
    // Moving average of the maxima, as their sum.
    std::vector<double> m_avg;
    double m_avgSum = 0.0;
};

} // namespace nimbrel
