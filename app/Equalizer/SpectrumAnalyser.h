#pragma once

#include "app/Equalizer/EqPresets.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

struct kiss_fftr_state;

namespace nimbrel {

using BandLevels = std::array<float, kEqBandCount>;

// Ten band levels (0 … 1) from the last 2048 mono samples of the render side: Hann window,
// real FFT, mean power of the bins within half an octave of each band centre, mapped from
// about −58 … −8 dB to 0 … 1, rising fast and falling slowly. Main thread.
class SpectrumAnalyser {
public:
    static constexpr std::size_t kSize = 2048;
    static constexpr std::size_t kBins = kSize / 2;

    SpectrumAnalyser();
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    // First and last FFT bin of each band at `sampleRate`.
    static std::array<std::pair<int, int>, kEqBandCount> bandBins(double sampleRate);
    // Level of a mean bin power: (10·log10(power·2⁻²² + 1e-12) + 58) / 50, within 0 … 1.
    // The power is that of a radix-2 real FFT whose bins carry twice the plain DFT.
    static float levelOf(float power);
    // One tick of the bars: 70 % of the way up when rising, −20 % when falling.
    static float smooth(float old, float level);
    // The bars' decay while the chain is not running; nothing when all are at rest.
    static bool idleDecay(BandLevels& levels);

    // Largest absolute value of `samples` (kSize values).
    static float peakOf(const float* samples);

    // Levels of `samples` (kSize values, oldest first) smoothed from `current`.
    BandLevels analyse(const float* samples, double sampleRate, const BandLevels& current);

private:
    kiss_fftr_state* m_cfg = nullptr;
    std::vector<float> m_window;
    std::vector<float> m_work;
    std::vector<float> m_spectrum; // interleaved re, im of kBins + 1 bins
    std::vector<float> m_power;
};

} // namespace nimbrel
