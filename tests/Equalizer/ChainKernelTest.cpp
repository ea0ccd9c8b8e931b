// The fast forms of the equaliser's audio chain against plain references written the obvious
// way: the two-wide band cascade against one biquad per channel, and the limiter against
// its textbook form (a deque for the running minimum, one frame at a time). The signals are
// fed in uneven pieces, so state carried between calls counts too.
#include "app/Equalizer/Biquad.h"
#include "app/Equalizer/EqPresets.h"
#include "app/Equalizer/Limiter.h"
#include "app/Equalizer/StereoCascade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <numbers>
#include <random>
#include <vector>

namespace nimbrel {
namespace {

// Left a tone, right noise: a mixed-up lane shows at once.
std::vector<float> testSignal(std::size_t frames, float loudness) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] = loudness * float(std::sin(2 * std::numbers::pi * 97.0 * double(i) / 48000));
        out[2 * i + 1] = loudness * noise(rng);
    }
    return out;
}

// Calls `run(at, count)` over `frames` in pieces of 1, 7, 64, 333, 512 frames, repeating.
template <typename Run> void inPieces(std::size_t frames, Run run) {
    const std::size_t sizes[] = {1, 7, 64, 333, 512};
    for (std::size_t at = 0, k = 0; at < frames; ++k) {
        const std::size_t n = std::min(sizes[k % 5], frames - at);
        run(at, n);
        at += n;
    }
}

struct CascadeCase {
    const char* name;
    std::vector<double> gains; // one band per entry, at the preset frequencies in order
    double outputGain;
};

class StereoCascadeTest : public ::testing::TestWithParam<CascadeCase> {};

// Every version the processor runs (plain x86-64, and with fused multiply-add or 32 vector
// registers where it has them).
TEST_P(StereoCascadeTest, MatchesOneBiquadPerChannel) {
    const CascadeCase& c = GetParam();
    const std::size_t frames = 48000;
    const std::vector<float> in = testSignal(frames, 0.25f);
    std::vector<BiquadCoeffs> coeffs;
    for (std::size_t b = 0; b < c.gains.size(); ++b)
        coeffs.push_back(PeakingShape(EqPreset::isoFreqs()[b], 48000, 1.0).coeffs(c.gains[b]));

    // Transposed direct form II as written in the books, each channel on its own.
    std::vector<float> expected(in.size());
    {
        std::vector<std::array<double, 2>> left(coeffs.size()), right(coeffs.size());
        auto step = [](const BiquadCoeffs& k, std::array<double, 2>& z, double x) {
            const double y = k.b0 * x + z[0];
            z[0] = k.b1 * x - k.a1 * y + z[1];
            z[1] = k.b2 * x - k.a2 * y;
            return y;
        };
        for (std::size_t i = 0; i < frames; ++i) {
            double l = in[2 * i], r = in[2 * i + 1];
            for (std::size_t b = 0; b < coeffs.size(); ++b) {
                l = step(coeffs[b], left[b], l);
                r = step(coeffs[b], right[b], r);
            }
            expected[2 * i] = float(l * c.outputGain);
            expected[2 * i + 1] = float(r * c.outputGain);
        }
    }

    for (const CascadeLevel level : supportedCascadeLevels()) {
        std::vector<StereoBiquad> bands(coeffs.size());
        std::vector<StereoBiquad*> pointers;
        for (std::size_t b = 0; b < coeffs.size(); ++b) {
            bands[b].setCoeffs(coeffs[b]);
            pointers.push_back(&bands[b]);
        }
        std::vector<float> fast = in;
        inPieces(frames, [&](std::size_t at, std::size_t n) {
            runStereoCascadeAt(level, fast.data() + 2 * at, n, pointers.data(),
                               int(pointers.size()), c.outputGain);
        });
        double worst = 0;
        for (std::size_t i = 0; i < fast.size(); ++i)
            worst = std::max(worst, double(std::fabs(fast[i] - expected[i])));
        EXPECT_LT(worst, 1e-6) << "level " << int(level);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StereoCascadeTest,
    ::testing::Values(CascadeCase{"no_band_only_gain", {}, 0.5},
                      CascadeCase{"one_deep_low_cut", {-12}, 1.0},
                      CascadeCase{"ten_bands", {5, 4.9, 4, 1, 2, 1.8, 3.5, 4.1, 3.6, 2.2}, 0.56},
                      CascadeCase{"ten_mixed", {-12, 12, -6, 6, -3, 3, -9, 9, -1, 1}, 0.25}),
    [](const auto& info) { return std::string(info.param.name); });

// The limiter as first written: per frame, a deque for the running minimum.
class ReferenceLimiter {
public:
    explicit ReferenceLimiter(double rate) {
        m_len = std::size_t(std::lround(rate * PeakLimiter::kLookaheadSeconds));
        m_release = 1.0 - std::exp(-1.0 / (PeakLimiter::kReleaseSeconds * rate));
        m_delay.assign(m_len * 2, 0.0f);
        m_avg.assign(m_len, 1.0);
        m_sum = double(m_len);
    }

    void process(float* io, std::size_t frames) {
        const double ceiling = PeakLimiter::kDefaultCeiling;
        for (std::size_t i = 0; i < frames; ++i) {
            const float inL = io[2 * i], inR = io[2 * i + 1];
            const double peak = std::max(std::fabs(double(inL)), std::fabs(double(inR)));
            const double need = peak > ceiling ? ceiling / peak : 1.0;
            m_env = std::min(need, m_env + (1.0 - m_env) * m_release);
            while (!m_minima.empty() && m_minima.back().second >= m_env)
                m_minima.pop_back();
            m_minima.emplace_back(m_frame, m_env);
            while (m_frame - m_minima.front().first > m_len)
                m_minima.pop_front();
            const double minGain = m_minima.front().second;
            m_sum += minGain - m_avg[m_pos];
            m_avg[m_pos] = minGain;
            const double gain = m_sum >= double(m_len) - 1e-9 ? 1.0 : m_sum / double(m_len);
            ++m_frame;
            const float outL = m_delay[2 * m_pos], outR = m_delay[2 * m_pos + 1];
            m_delay[2 * m_pos] = inL;
            m_delay[2 * m_pos + 1] = inR;
            m_pos = (m_pos + 1) % m_len;
            io[2 * i] = float(outL * gain);
            io[2 * i + 1] = float(outR * gain);
        }
    }

private:
    std::size_t m_len = 1, m_pos = 0;
    unsigned long long m_frame = 0;
    double m_release = 0, m_env = 1.0, m_sum = 0;
    std::vector<float> m_delay;
    std::vector<double> m_avg;
    std::deque<std::pair<unsigned long long, double>> m_minima;
};

TEST(PeakLimiterKernel, MatchesTheReferenceThroughQuietLoudAndSilentStretches) {
    // Quiet, a loud burst well over the ceiling, exact silence with negative zeros while the
    // gain recovers, quiet for 3 s (the release takes some 2 s to come back within rounding
    // of unity), another burst.
    std::vector<float> in;
    auto append = [&](std::vector<float> part) {
        in.insert(in.end(), part.begin(), part.end());
    };
    append(testSignal(9600, 0.3f));
    append(testSignal(4800, 2.5f));
    std::vector<float> silence(4800 * 2, 0.0f);
    for (std::size_t i = 0; i < silence.size(); i += 3)
        silence[i] = -0.0f;
    append(silence);
    append(testSignal(144000, 0.5f));
    append(testSignal(2400, 1.4f));
    const std::size_t frames = in.size() / 2;

    PeakLimiter fast;
    fast.prepare(48000);
    std::vector<float> out = in;
    inPieces(frames, [&](std::size_t at, std::size_t n) { fast.process(out.data() + 2 * at, n); });
    ReferenceLimiter reference(48000);
    std::vector<float> expected = in;
    reference.process(expected.data(), frames);

    double worst = 0;
    std::size_t exactQuiet = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out[i])) << "sample " << i;
        worst = std::max(worst, double(std::fabs(out[i] - expected[i])));
        EXPECT_LE(std::fabs(out[i]), PeakLimiter::kDefaultCeiling + 1e-6) << "sample " << i;
    }
    EXPECT_LT(worst, 1e-6);
    // In the last half second of the quiet stretch the signal passes bit for bit again.
    const std::size_t quiet = 9600 + 4800 + 4800;
    const std::size_t from = 2 * (quiet + 120000), to = 2 * (quiet + 144000);
    for (std::size_t i = from; i < to; ++i)
        exactQuiet += out[i] == in[i - 2 * fast.latency()] ? 1 : 0;
    EXPECT_EQ(exactQuiet, to - from);
}

} // namespace
} // namespace nimbrel
