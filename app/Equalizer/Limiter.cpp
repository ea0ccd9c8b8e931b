#include "app/Equalizer/Limiter.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

void PeakLimiter::prepare(double sampleRate, double ceiling) {
    m_ceiling = ceiling;
    m_len = std::max<std::size_t>(1, std::size_t(std::lround(sampleRate * kLookaheadSeconds)));
    m_releaseCoef = 1.0 - std::exp(-1.0 / (kReleaseSeconds * sampleRate));
    m_delay.assign(m_len * 2, 0.0f);
    m_dqValue.assign(m_len + 2, 1.0);
    m_dqIndex.assign(m_len + 2, 0);
    m_avg.assign(m_len, 1.0);
    reset();
}

void PeakLimiter::reset() {
    std::fill(m_delay.begin(), m_delay.end(), 0.0f);
    std::fill(m_avg.begin(), m_avg.end(), 1.0);
    m_avgSum = double(m_len);
    m_pos = 0;
    m_dqHead = m_dqSize = 0;
    m_frame = 0;
    m_env = 1.0;
}

void PeakLimiter::process(float* io, std::size_t frames) {
    const std::size_t cap = m_dqValue.size();
    auto wrap = [cap](std::size_t i) {
        return i >= cap ? i - cap : i;
    };
    for (std::size_t i = 0; i < frames; ++i) {
        const float inL = io[2 * i], inR = io[2 * i + 1];
        const double peak = std::max(std::fabs(double(inL)), std::fabs(double(inR)));
        const double need = peak > m_ceiling ? m_ceiling / peak : 1.0;
        // Release: the envelope climbs back towards 1 but never above what this frame needs.
        m_env = std::min(need, m_env + (1.0 - m_env) * m_releaseCoef);

        // Running minimum over the last m_len + 1 frames: the frame leaving the delay line now
        // entered it m_len frames ago, and every minimum averaged below must still see it.
        while (m_dqSize > 0 && m_dqValue[wrap(m_dqHead + m_dqSize - 1)] >= m_env)
            --m_dqSize;
        const std::size_t tail = wrap(m_dqHead + m_dqSize);
        m_dqValue[tail] = m_env;
        m_dqIndex[tail] = m_frame;
        ++m_dqSize;
        while (m_frame - m_dqIndex[m_dqHead] > m_len) {
            m_dqHead = wrap(m_dqHead + 1);
            --m_dqSize;
        }
        const double minGain = m_dqValue[m_dqHead];

        // m_pos walks the delay line and the averaging window together.
        const std::size_t slot = m_pos;
        double gain = 1.0;
        if (minGain < 1.0 || m_avgSum < double(m_len)) {
            m_avgSum += minGain - m_avg[slot];
            m_avg[slot] = minGain;
            // Exact unity while nothing is limited, so quiet audio passes bit for bit.
            gain = m_avgSum >= double(m_len) - 1e-9 ? 1.0 : std::min(m_avgSum / double(m_len), 1.0);
            if (slot == m_len - 1) {
                // Re-add the window now and then so rounding in the running sum cannot build up.
                double sum = 0.0;
                for (double v : m_avg)
                    sum += v;
                m_avgSum = sum;
            }
        }
        ++m_frame;

        const float outL = m_delay[2 * slot], outR = m_delay[2 * slot + 1];
        m_delay[2 * slot] = inL;
        m_delay[2 * slot + 1] = inR;
        m_pos = slot + 1 == m_len ? 0 : slot + 1;
        io[2 * i] = gain == 1.0 ? outL : float(outL * gain);
        io[2 * i + 1] = gain == 1.0 ? outR : float(outR * gain);
    }
}

} // namespace nimbrel
