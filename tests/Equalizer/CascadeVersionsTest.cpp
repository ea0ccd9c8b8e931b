// The band cascade's versions for wider vectors run the bands side by side, a different
// arrangement for each number of bands: every count from none to ten, on every version
// this processor runs, against the plain version, with the state handed from one version
// to another between calls.
#include "app/Equalizer/Biquad.h"
#include "app/Equalizer/EqPresets.h"
#include "app/Equalizer/StereoCascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace nimbrel {
namespace {

std::vector<float> noise(std::size_t frames) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> value(-0.5f, 0.5f);
    std::vector<float> out(frames * 2);
    for (float& v : out)
        v = value(rng);
    return out;
}

std::vector<StereoBiquad> bandsOf(int count) {
    // Boosts and cuts in turn, so a band left out or run twice shows.
    std::vector<StereoBiquad> bands(static_cast<std::size_t>(count));
    for (int b = 0; b < count; ++b)
        bands[std::size_t(b)].setCoeffs(
            PeakingShape(EqPreset::isoFreqs()[std::size_t(b)], 48000, 1.0)
                .coeffs(b % 2 ? -7.0 : 9.0 - b));
    return bands;
}

std::vector<StereoBiquad*> pointers(std::vector<StereoBiquad>& bands) {
    std::vector<StereoBiquad*> out;
    for (StereoBiquad& band : bands)
        out.push_back(&band);
    return out;
}

double worstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, double(std::fabs(a[i] - b[i])));
    return worst;
}

TEST(StereoCascadeVersions, EveryBandCountMatchesThePlainVersion) {
    const std::size_t frames = 6000;
    const std::vector<float> in = noise(frames);
    // Pieces shorter and longer than the ten steps a frame takes through a full cascade.
    const std::size_t pieces[] = {1, 3, 9, 10, 11, 64, 500};
    for (int count = 0; count <= kMaxStereoBands; ++count) {
        std::vector<StereoBiquad> plainBands = bandsOf(count);
        std::vector<float> plain = in;
        runStereoCascadeAt(CascadeLevel::Baseline, plain.data(), frames,
                           pointers(plainBands).data(), count, 0.8);
        for (const CascadeLevel level : supportedCascadeLevels()) {
            std::vector<StereoBiquad> bands = bandsOf(count);
            const std::vector<StereoBiquad*> ptrs = pointers(bands);
            std::vector<float> out = in;
            for (std::size_t at = 0, k = 0; at < frames; ++k) {
                const std::size_t n = std::min(pieces[k % std::size(pieces)], frames - at);
                runStereoCascadeAt(level, out.data() + 2 * at, n, ptrs.data(), count, 0.8);
                at += n;
            }
            EXPECT_LT(worstDifference(out, plain), 1e-6) << count << " bands, level " << int(level);
        }
    }
}

TEST(StereoCascadeVersions, StateCarriesFromOneVersionToAnother) {
    const std::size_t frames = 4800;
    const std::vector<float> in = noise(frames);
    std::vector<StereoBiquad> plainBands = bandsOf(kMaxStereoBands);
    std::vector<float> plain = in;
    runStereoCascadeAt(CascadeLevel::Baseline, plain.data(), frames, pointers(plainBands).data(),
                       kMaxStereoBands, 1.0);

    const std::vector<CascadeLevel> levels = supportedCascadeLevels();
    std::vector<StereoBiquad> bands = bandsOf(kMaxStereoBands);
    const std::vector<StereoBiquad*> ptrs = pointers(bands);
    std::vector<float> out = in;
    for (std::size_t at = 0, k = 0; at < frames; at += 480, ++k)
        runStereoCascadeAt(levels[(k * 7) % levels.size()], out.data() + 2 * at, 480, ptrs.data(),
                           kMaxStereoBands, 1.0);
    EXPECT_LT(worstDifference(out, plain), 1e-6);
}

} // namespace
} // namespace nimbrel
