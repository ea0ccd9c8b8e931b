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
    double m_ceiling = kDefaultCeiling;
    double m_releaseCoef = 0.0;
    std::size_t m_len = 1;
    // Delay line of the audio (interleaved).
    std::vector<float> m_delay;
    std::size_t m_pos = 0;
    // Monotonic deque of (frame number, needed gain) for the running minimum.
    std::vector<double> m_dqValue;
    std::vector<unsigned long long> m_dqIndex;
    std::size_t m_dqHead = 0, m_dqSize = 0;
    // Moving average of the minima.
    std::vector<double> m_avg;
    double m_avgSum = 0.0;
    unsigned long long m_frame = 0;
    double m_env = 1.0;
};

} // namespace nimbrel
