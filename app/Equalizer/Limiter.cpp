#include "app/Equalizer/Limiter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace nimbrel {

namespace {
// An envelope this close to 1 gives unity gain all the same (the average is read as unity
// within 1e-9 of a whole window); taking it as 1 lets the limiter come to rest, which the
// release alone, creeping up by less than a rounding step, never reaches.
constexpr double kUnitySnap = 1e-12;

// Left and right of one frame as two doubles, read from and written to interleaved floats.
using Pair = double __attribute__((vector_size(16)));
using Lanes = long long __attribute__((vector_size(16)));
using FloatPair = float __attribute__((vector_size(8)));

Pair loadPair(const float* at) {
    FloatPair f;
    std::memcpy(&f, at, sizeof f);
    return __builtin_convertvector(f, Pair);
}

void storePair(float* at, Pair v) {
    const FloatPair f = __builtin_convertvector(v, FloatPair);
    std::memcpy(at, &f, sizeof f);
}

// Clears the sign bits: a negative zero becomes +0 (its ratio +inf, not −inf).
Pair absOf(Pair v) {
    constexpr long long kMagnitude = 0x7fffffffffffffffLL;
    return Pair(Lanes(v) & Lanes{kMagnitude, kMagnitude});
}
} // namespace

void PeakLimiter::prepare(double sampleRate, double ceiling) {
    m_ceiling = ceiling;
    m_len = std::max<std::size_t>(1, std::size_t(std::lround(sampleRate * kLookaheadSeconds)));
    m_releaseCoef = 1.0 - std::exp(-1.0 / (kReleaseSeconds * sampleRate));
    m_delay.assign(m_len * 2, 0.0f);
    m_window = m_len + 1;
    m_block.assign(m_window, 1.0);
    m_prevSuffix.assign(m_window, 1.0);
    m_avg.assign(m_len, 1.0);
    reset();
}

void PeakLimiter::reset() {
    std::fill(m_delay.begin(), m_delay.end(), 0.0f);
    std::fill(m_avg.begin(), m_avg.end(), 1.0);
    m_avgSum = double(m_len);
    m_pos = 0;
    fillMinimaWithUnity();
    m_env = 1.0;
}

void PeakLimiter::fillMinimaWithUnity() {
    // Frames before the first count as needing no gain: every envelope is at most 1, so they
    // never change a minimum.
    std::fill(m_block.begin(), m_block.end(), 1.0);
    std::fill(m_prevSuffix.begin(), m_prevSuffix.end(), 1.0);
    m_blockPos = 0;
    m_blockMin = 1.0;
    m_unityRun = m_window;
}

bool PeakLimiter::atRest() const {
    return m_env == 1.0 && m_unityRun >= m_window && m_avgSum >= double(m_len);
}

std::size_t PeakLimiter::passThrough(float* io, std::size_t frames) {
    std::size_t n = 0;
    while (n < frames && double(std::fabs(io[2 * n])) <= m_ceiling &&
           double(std::fabs(io[2 * n + 1])) <= m_ceiling)
        ++n;
    if (n == 0)
        return 0;
    // Such frames need no gain and leave the envelope, the minima and the average at 1: they
    // only pass through the delay line.
    for (std::size_t i = 0; i < n;) {
        const std::size_t run = std::min(n - i, m_len - m_pos);
        float* d = &m_delay[2 * m_pos];
        float* x = io + 2 * i;
        for (std::size_t k = 0; k < run * 2; ++k)
            std::swap(d[k], x[k]);
        i += run;
        m_pos = m_pos + run == m_len ? 0 : m_pos + run;
    }
    fillMinimaWithUnity();
    return n;
}

void PeakLimiter::process(float* io, std::size_t frames) {
    for (std::size_t i = 0; i < frames;) {
        if (atRest()) {
            i += passThrough(io + 2 * i, frames - i);
            if (i == frames)
                break;
        }
        i += limitFrames(io + 2 * i, frames - i);
    }
}

std::size_t PeakLimiter::limitFrames(float* io, std::size_t frames) {
    // Three passes over a chunk: the ratio each frame needs (independent frames, two at a
    // time in vectors), the gain curve (the one serial part: envelope, minimum, average) and
    // the delay line with the gain applied (both channels of a frame in one vector). The state
    // lives in locals for the chunk, so the recurrences stay in registers.
    const std::size_t n = std::min(frames, kChunk);
    double ratio[kChunk];
    double gain[kChunk];

    const double ceiling = m_ceiling;
    std::size_t i = 0;
    for (const Pair ceil2{ceiling, ceiling}; i + 2 <= n; i += 2) {
        // Two frames at a time: |L0 R0| and |L1 R1|, regrouped as lefts and rights.
        const Pair a = absOf(loadPair(io + 2 * i));
        const Pair b = absOf(loadPair(io + 2 * i + 2));
        const Pair lefts = __builtin_shuffle(a, b, Lanes{0, 2});
        const Pair rights = __builtin_shuffle(a, b, Lanes{1, 3});
        // Above 1 where the peak is within the ceiling (infinite for silence); see below.
        const Pair q = ceil2 / (lefts < rights ? rights : lefts);
        std::memcpy(ratio + i, &q, sizeof q);
    }
    for (; i < n; ++i) {
        const double l = std::fabs(double(io[2 * i]));
        const double r = std::fabs(double(io[2 * i + 1]));
        ratio[i] = ceiling / (l < r ? r : l);
    }

    const double release = m_releaseCoef;
    const std::size_t len = m_len;
    const std::size_t window = m_window;
    const double fullSum = double(len);
    const double invLen = 1.0 / fullSum;
    double env = m_env;
    double avgSum = m_avgSum;
    double blockMin = m_blockMin;
    std::size_t blockPos = m_blockPos;
    std::size_t unityRun = m_unityRun;
    std::size_t pos = m_pos;
    double* block = m_block.data();
    double* prevSuffix = m_prevSuffix.data();
    double* avg = m_avg.data();
    for (i = 0; i < n; ++i) {
        // Release: the envelope climbs back towards 1 but never above what this frame needs,
        // ceiling / peak where the peak is above the ceiling. The released envelope is at
        // most 1, so the plain ratio does for the needed gain, and loud noise crossing the
        // ceiling at random costs no mispredicted branch (this compiles to a minimum). A
        // needed gain below 1 is always far below 1 - kUnitySnap (the peak is a float above
        // the ceiling), so the snap only ever applies where nothing is needed.
        double released = env + (1.0 - env) * release;
        released = released > 1.0 - kUnitySnap ? 1.0 : released;
        env = ratio[i] < released ? ratio[i] : released;
        unityRun = env == 1.0 ? unityRun + 1 : 0;

        // Running minimum over the last len + 1 frames: the frame leaving the delay line now
        // entered it len frames ago, and every minimum averaged below must still see it.
        block[blockPos] = env;
        blockMin = blockPos == 0 ? env : std::min(blockMin, env);
        const std::size_t tail = blockPos + 1;
        const double minGain = tail < window ? std::min(blockMin, prevSuffix[tail]) : blockMin;
        if (tail == window) {
            double suffix = 1.0;
            for (std::size_t k = window; k-- > 0;) {
                suffix = std::min(suffix, block[k]);
                prevSuffix[k] = suffix;
            }
            blockPos = 0;
        } else {
            blockPos = tail;
        }

        // pos walks the delay line and the averaging window together.
        double g = 1.0;
        if (minGain < 1.0 || avgSum < fullSum) {
            avgSum += minGain - avg[pos];
            avg[pos] = minGain;
            // Exact unity while nothing is limited, so quiet audio passes bit for bit.
            g = avgSum >= fullSum - 1e-9 ? 1.0 : std::min(avgSum * invLen, 1.0);
            if (pos == len - 1) {
                // Re-add the window now and then so rounding in the running sum cannot build
                // up.
                double sum = 0.0;
                for (std::size_t k = 0; k < len; ++k)
                    sum += avg[k];
                avgSum = sum;
            }
        }
        gain[i] = g;
        pos = pos + 1 == len ? 0 : pos + 1;
    }
    m_env = env;
    m_avgSum = avgSum;
    m_blockMin = blockMin;
    m_blockPos = blockPos;
    m_unityRun = unityRun;

    // The delay line, in runs up to its wrap. A gain of exactly 1 gives the delayed samples
    // back bit for bit.
    for (i = 0; i < n;) {
        const std::size_t run = std::min(n - i, len - m_pos);
        float* d = &m_delay[2 * m_pos];
        float* x = io + 2 * i;
        const double* g = gain + i;
        for (std::size_t k = 0; k < run; ++k) {
            const Pair in = loadPair(x + 2 * k);
            storePair(x + 2 * k, loadPair(d + 2 * k) * Pair{g[k], g[k]});
            storePair(d + 2 * k, in);
        }
        i += run;
        m_pos = m_pos + run == len ? 0 : m_pos + run;
    }
    return n;
}

} // namespace nimbrel
