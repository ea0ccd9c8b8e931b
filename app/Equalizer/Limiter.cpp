#include "app/Equalizer/Limiter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace nimbrel {

namespace {
// An envelope this close to unity gives unity gain all the same (the average is read as
// unity within 1e-9 of a whole window); taking it as unity lets the limiter come to rest,
// which the release alone, shrinking the distance by less than a rounding step, never
// reaches.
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
    m_releaseKeep = std::exp(-1.0 / (kReleaseSeconds * sampleRate));
    for (std::size_t i = 0; i < kChunk; ++i) {
        m_releaseKeepPow[i] = std::pow(m_releaseKeep, double(i));
        m_releaseGrow[i] = 1.0 / m_releaseKeepPow[i];
    }
    m_delay.assign(m_len * 2, 0.0f);
    m_window = m_len + 1;
    m_block.assign(m_window, 0.0);
    m_prevSuffix.assign(m_window + 1, 0.0);
    m_avg.assign(m_len, 0.0);
    reset();
}

void PeakLimiter::reset() {
    std::fill(m_delay.begin(), m_delay.end(), 0.0f);
    std::fill(m_avg.begin(), m_avg.end(), 0.0);
    m_avgSum = 0.0;
    m_pos = 0;
    fillMaximaWithUnity();
    m_env = 0.0;
}

void PeakLimiter::fillMaximaWithUnity() {
    // Frames before the first count as needing no gain: every distance is at least 0, so they
    // never change a maximum.
    std::fill(m_block.begin(), m_block.end(), 0.0);
    std::fill(m_prevSuffix.begin(), m_prevSuffix.end(), 0.0);
    m_blockPos = 0;
    m_blockMax = 0.0;
    m_unityRun = m_window;
}

bool PeakLimiter::atRest() const {
    return m_env == 0.0 && m_unityRun >= m_window && m_avgSum <= 0.0;
}

std::size_t PeakLimiter::passThrough(float* io, std::size_t frames) {
    std::size_t n = 0;
    while (n < frames && double(std::fabs(io[2 * n])) <= m_ceiling &&
           double(std::fabs(io[2 * n + 1])) <= m_ceiling)
        ++n;
    if (n == 0)
        return 0;
    // Such frames need no gain and leave the envelope, the maxima and the average at 0: they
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
    fillMaximaWithUnity();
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

namespace {
// The sum of `n` values, in four running sums side by side.
double sumOf(const double* v, std::size_t n) {
    Pair a{0, 0}, b{0, 0};
    std::size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        Pair x, y;
        std::memcpy(&x, v + k, sizeof x);
        std::memcpy(&y, v + k + 2, sizeof y);
        a += x;
        b += y;
    }
    const Pair s = a + b;
    double sum = s[0] + s[1];
    for (; k < n; ++k)
        sum += v[k];
    return sum;
}
} // namespace

// Also built for processors with fused multiply-add and four-double vectors, picked when the
// program loads: the limiter took more of the chain than its ten bands.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
[[gnu::target_clones("arch=x86-64-v3", "default")]]
#endif
std::size_t PeakLimiter::limitFrames(float* io, std::size_t frames) {
    // Passes over a chunk: the distance each frame needs (independent frames, two at a time
    // in vectors), the envelope (the one recurrence that must run frame after frame), the
    // window's maximum with the moving sum, the gains, and the delay line with the gain
    // applied (both channels of a frame in one vector). The state lives in locals for the
    // chunk, so the recurrences stay in registers.
    const std::size_t n = std::min(frames, kChunk);
    double dist[kChunk];
    double sums[kChunk];

    const double ceiling = m_ceiling;
    std::size_t i = 0;
    for (const Pair ceil2{ceiling, ceiling}; i + 2 <= n; i += 2) {
        // Two frames at a time: |L0 R0| and |L1 R1|, regrouped as lefts and rights.
        const Pair a = absOf(loadPair(io + 2 * i));
        const Pair b = absOf(loadPair(io + 2 * i + 2));
        const Pair lefts = __builtin_shuffle(a, b, Lanes{0, 2});
        const Pair rights = __builtin_shuffle(a, b, Lanes{1, 3});
        // Negative where the peak is within the ceiling (minus infinity for silence).
        const Pair q = 1.0 - ceil2 / (lefts < rights ? rights : lefts);
        std::memcpy(dist + i, &q, sizeof q);
    }
    for (; i < n; ++i) {
        const double l = std::fabs(double(io[2 * i]));
        const double r = std::fabs(double(io[2 * i + 1]));
        dist[i] = 1.0 - ceiling / (l < r ? r : l);
    }

    // Release: the distance shrinks by a constant share a frame, but never below what this
    // frame needs: u[i] = max(d[i], k u[i-1]). Unrolled over the chunk that is
    // u[i] = k^i max(k u[-1], max over m <= i of d[m] k^-m): a running maximum (one
    // instruction a frame in the chain) between two products that do not depend on each other.
    const double* grow = m_releaseGrow.data();
    const double* keepPow = m_releaseKeepPow.data();
    for (i = 0; i < n; ++i)
        dist[i] *= grow[i];
    double running = m_env * m_releaseKeep;
    for (i = 0; i < n; ++i) {
        running = dist[i] > running ? dist[i] : running;
        dist[i] = running;
    }
    for (i = 0; i < n; ++i)
        dist[i] *= keepPow[i];
    const double env = dist[n - 1];
    std::size_t lastLimited = kChunk;
    for (i = n; i-- > 0;)
        if (dist[i] != 0.0) {
            lastLimited = i;
            break;
        }
    m_unityRun = lastLimited == kChunk ? m_unityRun + n : n - 1 - lastLimited;
    m_env = env < kUnitySnap ? 0.0 : env;

    // Running maximum over the last len + 1 frames (the frame leaving the delay line now
    // entered it len frames ago, and every maximum averaged below must still see it), and
    // the sum of the last len maxima. pos walks the delay line and the averaging window
    // together. The chunk is taken in runs that cross neither the end of a block nor the
    // wrap of the window, so the loops have no branches.
    const std::size_t len = m_len;
    const std::size_t window = m_window;
    double avgSum = m_avgSum;
    double blockMax = m_blockMax;
    std::size_t blockPos = m_blockPos;
    std::size_t pos = m_pos;
    double* block = m_block.data();
    // One past the block: 0, below every distance, for the block's last frame.
    const double* prevSuffix = m_prevSuffix.data() + 1;
    double* avg = m_avg.data();
    for (i = 0; i < n;) {
        const std::size_t run = std::min({n - i, window - blockPos, len - pos});
        if (blockPos == 0)
            blockMax = 0.0;
        for (std::size_t j = 0; j < run; ++j) {
            const double u = dist[i + j];
            block[blockPos + j] = u;
            blockMax = u > blockMax ? u : blockMax;
            const double before = prevSuffix[blockPos + j];
            const double maxU = before > blockMax ? before : blockMax;
            avgSum += maxU - avg[pos + j];
            avg[pos + j] = maxU;
            sums[i + j] = avgSum;
        }
        i += run;
        blockPos += run;
        pos += run;
        if (blockPos == window) {
            double suffix = 0.0;
            double* out = m_prevSuffix.data();
            for (std::size_t k = window; k-- > 0;) {
                suffix = block[k] > suffix ? block[k] : suffix;
                out[k] = suffix;
            }
            blockPos = 0;
        }
        if (pos == len) {
            // Re-add the window now and then so rounding in the running sum cannot build up.
            avgSum = sumOf(avg, len);
            pos = 0;
        }
    }
    m_avgSum = avgSum;
    m_blockMax = blockMax;
    m_blockPos = blockPos;

    // The gains: exact unity while nothing is limited, so quiet audio passes bit for bit.
    const double invLen = 1.0 / double(len);
    double* gain = sums;
    for (i = 0; i < n; ++i) {
        const double g = 1.0 - sums[i] * invLen;
        gain[i] = sums[i] <= 1e-9 ? 1.0 : (g < 1.0 ? g : 1.0);
    }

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
