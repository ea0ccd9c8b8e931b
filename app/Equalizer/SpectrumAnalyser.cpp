/*
 * Turns a block of mono samples into smoothed band levels for a bar display. analyse() windows the
 * samples, transforms them, averages the bin power over the ranges from bandBins(), then passes
 * each mean through levelOf() and smooth(). The previous levels come from the caller; the members
 * are only the FFT plan, the window and reused work buffers.
 */
#include "app/Equalizer/SpectrumAnalyser.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel {

SpectrumAnalyser::SpectrumAnalyser()
    : m_cfg(kiss_fftr_alloc(int(kSize), 0, nullptr, nullptr)), m_window(kSize), m_work(kSize),
      m_spectrum((kBins + 1) * 2), m_power(kBins) {
    // The periodic ("normalised") Hann window.
    for (std::size_t i = 0; i < kSize; ++i)
        m_window[i] = float(0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * double(i) / kSize)));
}

SpectrumAnalyser::~SpectrumAnalyser() {
    // The plan was allocated by kiss_fftr_alloc() and is owned by this object alone, as copying is
    // deleted.
    kiss_fftr_free(m_cfg);
}

std::array<std::pair<int, int>, kEqBandCount> SpectrumAnalyser::bandBins(double sampleRate) {
    std::array<std::pair<int, int>, kEqBandCount> out{};
    const double binWidth = sampleRate / double(kSize);
    for (int i = 0; i < kEqBandCount; ++i) {
        const double f = EqPreset::isoFreqs()[i];
        // At 48 kHz a bin is 23.4375 Hz wide, so a 1000 Hz centre covers bins 30 to 60. A 31 Hz
        // centre would start at bin 0; the lower limit of 1 keeps DC out.
        const int lo = std::max(1, int(f / 1.4142 / binWidth));
        const int hi = std::min(int(kBins) - 1, std::max(lo, int(f * 1.4142 / binWidth)));
        out[i] = {lo, hi};
    }
    return out;
}

float SpectrumAnalyser::levelOf(float power) {
    // The tiny offset keeps the logarithm finite: silence gives −120 dB, which clamps to 0.
    const float db = 10.0f * std::log10(power * 0x1p-22f + 1e-12f);
    return std::clamp((db + 58.0f) / 50.0f, 0.0f, 1.0f);
}

float SpectrumAnalyser::smooth(float old, float level) {
    // Rising from 0.5 towards 1.0 gives 0.85.
    return old < level ? 0.3f * old + 0.7f * level : 0.8f * old;
}

bool SpectrumAnalyser::idleDecay(BandLevels& levels) {
    // A bar at 1.0 needs 21 calls to come to rest.
    if (std::none_of(levels.begin(), levels.end(), [](float v) { return v > 0.01f; }))
        return false;
    for (float& v : levels)
        v *= 0.8f;
    return true;
}

float SpectrumAnalyser::peakOf(const float* samples) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < kSize; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

BandLevels SpectrumAnalyser::analyse(const float* samples, double sampleRate,
                                     const BandLevels& current) {
    // Without a plan the bars simply stay where they are.
    if (!m_cfg)
        return current;
    for (std::size_t i = 0; i < kSize; ++i)
        m_work[i] = samples[i] * m_window[i];
    auto* bins = reinterpret_cast<kiss_fft_cpx*>(m_spectrum.data());
    kiss_fftr(m_cfg, m_work.data(), bins);
    // The level scale was set for a radix-2 real FFT that returns twice the DFT: four
    // times the power of these bins.
    for (std::size_t k = 0; k < kBins; ++k)
        m_power[k] = 4.0f * (bins[k].r * bins[k].r + bins[k].i * bins[k].i);

    BandLevels out = current;
    const auto ranges = bandBins(sampleRate);
    for (int b = 0; b < kEqBandCount; ++b) {
        const auto [lo, hi] = ranges[b];
        float sum = 0.0f;
        for (int k = lo; k <= hi; ++k)
            sum += m_power[k];
        const float level = levelOf(sum / float(hi - lo + 1));
        out[b] = smooth(current[b], level);
    }
    return out;
}

} // namespace nimbrel
