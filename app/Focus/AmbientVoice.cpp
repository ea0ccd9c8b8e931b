/*
 * Makes one noise sample per call to render. White noise passes the brown, low-pass, swell and
 * crackle stages in that order, then gain and volume. Generator, filters and phase carry over from
 * call to call, so samples must be rendered in sequence.
 */
#include "app/Focus/AmbientVoice.h"

#include <cmath>
#include <numbers>

namespace nimbrel {

double AmbientVoice::nextWhite() {
    // xorshift64 (13, 7, 17); the state read as signed and scaled into -1…1.
    m_rng ^= m_rng << 13;
    // A state of zero would stay zero for ever, so the seed must not be zero.
    m_rng ^= m_rng >> 7;
    m_rng ^= m_rng << 17;
    return double(static_cast<std::int64_t>(m_rng)) * 0x1p-63;
}

double AmbientVoice::render(double sampleRate) {
    const double target = targetVolume();
    // Closes 0.06 % of the gap per sample, a time constant of about 1667 samples or 35 ms at 48
    // kHz.
    m_volume += (target - m_volume) * 0.0006;
    if (target <= 0.0 && m_volume < 0.0002)
        return 0.0;

    const double w = nextWhite();
    double s = w;
    if (m_params.color == Color::brown) {
        m_brown = (m_brown + 0.02 * w) / 1.02;
        s = m_brown * 3.5;
    }
    if (m_params.lpCoeff < 1.0) {
        m_lp += m_params.lpCoeff * (s - m_lp);
        s = m_lp;
    }
    if (m_params.lfoRate > 0.0) {
        constexpr double twoPi = 2.0 * std::numbers::pi;
        m_phase += twoPi * m_params.lfoRate / sampleRate;
        if (m_phase > twoPi)
            m_phase -= twoPi;
        s *= (1.0 - m_params.lfoDepth) + m_params.lfoDepth * (0.5 + 0.5 * std::sin(m_phase));
    }
    if (m_params.crackle) {
        const double u = nextWhite();
        // u spreads over -1…1, so this holds for about 0.075 % of samples, some 36 pops a second
        // at 48 kHz.
        if (u > 0.9985)
            s += 0.7 * nextWhite();
    }
    return m_volume * (s * m_params.gain);
}

} // namespace nimbrel
