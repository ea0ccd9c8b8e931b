/*
 * Carries sound and settings between the threads. The capture functions measure a block's peak and
 * write it to a ring, while the setters turn user values into the numbers the render side loads.
 * Each parameter is an atomic of its own, so a reader may briefly see new values beside old ones.
 */
#include "app/Equalizer/EqShared.h"

#include <cmath>

namespace nimbrel {

float EqAppSlot::captureWithGain(const float* in, std::size_t frames) {
    // The scratch buffer holds kEqMaxBlock frames; the rest of a longer block is dropped.
    frames = std::min(frames, kEqMaxBlock);
    if (frames == 0)
        return 0.0f;
    const float target = gain.load(std::memory_order_relaxed);
    const float coef = rampCoef.load(std::memory_order_relaxed);
    float cur = curGain.load(std::memory_order_relaxed);
    float peak = 0.0f;
    float* out = m_ioScratch.get();
    for (std::size_t i = 0; i < frames; ++i) {
        // Covers a fixed share of the remaining distance per frame. The result is kept in curGain,
        // so the ramp carries on across blocks.
        cur += (target - cur) * coef;
        out[2 * i] = in[2 * i] * cur;
        out[2 * i + 1] = in[2 * i + 1] * cur;
        peak = std::max(peak, std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1])));
    }
    curGain.store(cur, std::memory_order_relaxed);
    ring.write(out, frames);
    return peak;
}

float EqAppSlot::rampCoefficient(double sampleRate) {
    // At 48000 Hz this is 1 - exp(-1/1440), about 0.0007.
    return float(1.0 - std::exp(-1.0 / (kRampSeconds * sampleRate)));
}

void EqShared::resetRing() {
    ring.reset();
    peak.store(0.0f);
    framesIn.store(0);
}

namespace {

// Largest absolute value of `count` samples, four lanes at a time.
float peakOf(const float* in, std::size_t count) {
    using Quad = float __attribute__((vector_size(16)));
    using QuadBits = int __attribute__((vector_size(16)));
    // Masks off the sign bit of an IEEE float, which leaves its absolute value.
    constexpr int kMagnitude = 0x7fffffff;
    Quad peak{0, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Quad v;
        std::memcpy(&v, in + i, sizeof v);
        v = Quad(QuadBits(v) & QuadBits{kMagnitude, kMagnitude, kMagnitude, kMagnitude});
        peak = peak < v ? v : peak;
    }
    float p = std::max(std::max(peak[0], peak[1]), std::max(peak[2], peak[3]));
    for (; i < count; ++i)
        p = std::max(p, std::fabs(in[i]));
    return p;
}

} // namespace

void EqShared::capture(const float* in, std::size_t frames) {
    frames = std::min(frames, kEqMaxBlock);
    const float p = peakOf(in, frames * 2);
    ring.write(in, frames);
    framesIn.fetch_add(frames, std::memory_order_relaxed);
    peak.store(p, std::memory_order_relaxed);
    if (p > kSilencePeak)
        noteSound();
}

void EqShared::analyserSnapshot(float* out) const {
    // Pairs with the release store in render(). The next position to write holds the oldest
    // sample: at w = 5000 the copy starts at index 904.
    const std::uint64_t w = anaWrite.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < kAnalyserSize; ++i)
        out[i] = anaBuf[(w + i) % kAnalyserSize].load(std::memory_order_relaxed);
}

double EqShared::globalGainFor(double preampDb, const EqGains& gains) {
    const double m = *std::max_element(gains.begin(), gains.end());
    const double pre = std::isnan(preampDb) ? 0.0 : preampDb;
    // With a preamp of 2 dB and a largest band gain of 6 dB this gives -4 dB; if all bands are
    // below zero, the preamp stays as it is.
    return std::clamp(m >= 0 ? pre - m : pre, -24.0, 24.0);
}

void EqShared::setGains(const EqGains& gains, double preampDb) {
    for (int i = 0; i < kEqBandCount; ++i)
        bandGainDb[i].store(float(gains[i]), std::memory_order_relaxed);
    globalGainDb.store(float(globalGainFor(preampDb, gains)), std::memory_order_relaxed);
}

void EqShared::setBalance(double balance) {
    const double b = std::isnan(balance) ? 0.0 : std::clamp(balance, -1.0, 1.0);
    // Only the side turned away from gets quieter: a balance of 0.25 gives 0.75 left and 1 right.
    balL.store(float(std::min(1.0 - b, 1.0)), std::memory_order_relaxed);
    balR.store(float(std::min(1.0 + b, 1.0)), std::memory_order_relaxed);
}

void EqShared::setWidth(double w) {
    width.store(float(std::isnan(w) ? 1.0 : std::clamp(w, 0.0, 2.0)), std::memory_order_relaxed);
}

} // namespace nimbrel
