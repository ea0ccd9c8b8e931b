// The equaliser's signal path: filters, headroom, width and balance, limiter, rings and the
// analyser, driven with synthetic signals.
#include "app/Equalizer/EqRenderer.h"
#include "app/Equalizer/EqShared.h"
#include "app/Equalizer/SpectrumAnalyser.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace nimbrel {
namespace {

// Interleaved stereo with the same tone in both channels, so `frames` frames take twice as many
// floats. The phase starts at zero.
std::vector<float> stereoSine(double freq, double rate, double amplitude, std::size_t frames) {
    std::vector<float> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const float v =
            float(amplitude * std::sin(2.0 * std::numbers::pi * freq * double(i) / rate));
        out[2 * i] = v;
        out[2 * i + 1] = v;
    }
    return out;
}

// Root mean square of the left channel over frames [from, to). The range must not be empty, as its
// length is the divisor.
double rmsLeft(const std::vector<float>& io, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(io[2 * i]) * io[2 * i];
    return std::sqrt(sum / double(to - from));
}

// For amplitude ratios, not power: a ratio of 2 gives about 6.02 dB.
double toDb(double ratio) {
    return 20.0 * std::log10(ratio);
}

// Runs `in` through the renderer's DSP chain in blocks of 512, as a callback would.
std::vector<float> runChain(EqRenderer& renderer, std::vector<float> io) {
    // The buffer is taken by value, processed in place and returned, so the caller's signal stays
    // intact while the renderer keeps its filter and gain state for the next call.
    const std::size_t frames = io.size() / 2;
    // The last block may be shorter: 48000 frames make 93 full blocks and one of 384.
    for (std::size_t at = 0; at < frames; at += 512)
        renderer.process(io.data() + at * 2, std::min<std::size_t>(512, frames - at));
    return io;
}

struct BandCase {
    double rate;
    int band;
    double gainDb;
};

class BandGainTest : public ::testing::TestWithParam<BandCase> {};

// Each band, alone, gives its set gain at its centre frequency. The preamp equals the
// boost so the headroom rule leaves the global gain at 0 dB and the band is seen alone.
TEST_P(BandGainTest, GainAtCentreMatchesSetting) {
    const auto [rate, band, gain] = GetParam();
    EqShared shared;
    EqGains gains{};
    gains[band] = gain;
    // For +6 dB the preamp is 6 and 6 - 6 = 0. For -9 dB it is 0, since a cut claims no headroom.
    shared.setGains(gains, std::max(gain, 0.0));
    EqRenderer renderer(shared);
    renderer.prepare(rate);

    const double freq = EqPreset::isoFreqs()[band];
    // The first 1.5 s are left out of the measurement, so that the gain glide and the filter's own
    // transient have died away.
    const auto settle = std::size_t(rate * 1.5);
    const auto measure = std::size_t(rate);
    // An amplitude of 0.2 raised by 6 dB is about 0.4, low enough to keep the limiter out of the
    // measurement.
    const auto out = runChain(renderer, stereoSine(freq, rate, 0.2, settle + measure));
    // The reference is the RMS of the input sine, its amplitude divided by the square root of two.
    const double measured = toDb(rmsLeft(out, settle, settle + measure) / (0.2 / std::sqrt(2.0)));
    EXPECT_NEAR(measured, gain, 0.1) << "band " << band << " at " << rate << " Hz";
}

std::vector<BandCase> bandCases() {
    std::vector<BandCase> cases;
    for (double rate : {44100.0, 48000.0})
        for (int band = 0; band < kEqBandCount; ++band)
            cases.push_back({rate, band, band % 2 ? -9.0 : 6.0});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Bands, BandGainTest, ::testing::ValuesIn(bandCases()),
                         [](const auto& info) {
                             // Test names must be unique and hold nothing but letters, digits and
                             // underscores. The cast to int keeps the decimal point of the rate
                             // out, giving names such as rate44100_band0.
                             return "rate" + std::to_string(int(info.param.rate)) + "_band" +
                                    std::to_string(info.param.band);
                         });

TEST(EqPreset, TableIsUsableAsIs) {
    const auto& all = EqPreset::all();
    ASSERT_EQ(all.size(), 22u);
    EXPECT_EQ(all.front().id, "flat");
    EXPECT_EQ(all.front().gains, EqGains{});
    QSet<QString> ids;
    for (const EqPreset& p : all) {
        EXPECT_FALSE(ids.contains(p.id)) << p.id.toStdString();
        ids.insert(p.id);
        EXPECT_EQ(p.id, p.id.toLower());
        EXPECT_FALSE(p.id.contains(' '));
        // Within the band range, so applying a preset never clips a value.
        for (double g : p.gains)
            EXPECT_LE(std::fabs(g), 12.0) << p.id.toStdString();
    }
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(EqPreset::find("hiphop"), nullptr);
    EXPECT_EQ(EqPreset::find("hiphop")->name, "Hip-Hop");
    EXPECT_EQ(EqPreset::find("custom"), nullptr);
}

TEST(EqRenderer, FlatPassesAudioThroughUnchanged) {
    EqShared shared;
    EqRenderer renderer(shared);
    renderer.prepare(48000);
    // A fixed seed gives the same noise on each run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-0.9f, 0.9f);
    std::vector<float> in(48000 * 2);
    for (float& v : in)
        v = noise(rng);

    // Through the ring and the render callback, as the live chain runs it.
    std::vector<float> out(in.size());
    for (std::size_t at = 0; at < 48000; at += 480) {
        // Capturing a block before rendering one of the same length keeps the ring from running
        // dry, which would put gaps into the output.
        shared.capture(in.data() + at * 2, 480);
        ASSERT_TRUE(renderer.render(out.data() + at * 2, 480));
    }
    // Output frame i + lag carries input frame i. The last `lag` input frames are still inside the
    // limiter when the loop ends and are not compared.
    const std::size_t lag = renderer.latency();
    double worst = 0;
    for (std::size_t i = 0; i + lag < 48000; ++i) {
        worst = std::max(worst, double(std::fabs(out[2 * (i + lag)] - in[2 * i])));
        worst = std::max(worst, double(std::fabs(out[2 * (i + lag) + 1] - in[2 * i + 1])));
    }
    EXPECT_LT(worst, 1e-6);
}

TEST(EqRenderer, GainChangeGlidesInsteadOfStepping) {
    EqShared shared;
    EqRenderer renderer(shared);
    renderer.prepare(48000);
    const auto tone = stereoSine(1000, 48000, 0.05, 48000);
    std::vector<float> io(tone.begin(), tone.begin() + 24000 * 2);
    // The first half second runs flat to bring the renderer to a steady state. The returned audio
    // is dropped; what counts is the state left in the renderer.
    runChain(renderer, io);

    EqGains gains{};
    gains[5] = 12;
    shared.setGains(gains, 12); // +12 dB at 1 kHz, global 0 dB
    // The tone goes on where the first half stopped, so a jump in the output could not come from
    // the input.
    std::vector<float> after(tone.begin() + 24000 * 2, tone.end());
    after = runChain(renderer, after);
    auto peak = [&](std::size_t from, std::size_t to) {
        float p = 0;
        for (std::size_t i = from; i < to; ++i)
            p = std::max(p, std::fabs(after[2 * i]));
        return p;
    };
    const std::size_t lag = renderer.latency();
    // 48 frames are 1 ms. A sudden +12 dB would reach 0.2 here, while 0.08 allows a rise of about
    // 4 dB.
    EXPECT_LT(peak(lag, lag + 48), 0.08f) << "the first millisecond is still near 0 dB";
    // +12 dB is a factor of 3.98, so 0.05 becomes 0.199; frame 14400 is 300 ms at 48 kHz.
    EXPECT_NEAR(peak(14400, 24000), 0.05f * 3.98f, 0.01f) << "+12 dB after 300 ms";
}

TEST(EqRenderer, LimiterHoldsCeilingOnBoostedSine) {
    EqShared shared;
    shared.setGains(EqGains{}, 12.0); // +12 dB on a −6 dBFS sine: peaks near +6 dBFS
    EqRenderer renderer(shared);
    renderer.prepare(48000);
    const auto out = runChain(renderer, stereoSine(440, 48000, 0.5, 48000));
    float peak = 0;
    for (float v : out)
        peak = std::max(peak, std::fabs(v));
    // Holds from the very first sample, with a small margin for float rounding.
    EXPECT_LE(peak, PeakLimiter::kDefaultCeiling + 1e-6);
    // Limited, not squashed: the last 100 ms still reach close to the ceiling.
    float tail = 0;
    // This counts single samples, so 9600 of them are 4800 stereo frames.
    for (std::size_t i = out.size() - 9600; i < out.size(); ++i)
        tail = std::max(tail, std::fabs(out[i]));
    EXPECT_GT(tail, 0.9 * PeakLimiter::kDefaultCeiling);
}

TEST(EqRenderer, LimiterCatchesSingleSampleSpike) {
    PeakLimiter limiter;
    limiter.prepare(48000);
    std::vector<float> io(2000, 0.1f);
    io[1001] = 4.0f; // right channel of frame 500
    limiter.process(io.data(), 1000);
    for (float v : io)
        EXPECT_LE(std::fabs(v), PeakLimiter::kDefaultCeiling + 1e-6);
    // The spike leaves the limiter `latency()` frames later, in place, and exactly at the ceiling.
    // The delay lets the gain come down before the spike is put out, instead of after it.
    EXPECT_NEAR(io[2 * (500 + limiter.latency()) + 1], PeakLimiter::kDefaultCeiling, 1e-5);
}

// One setting of width and balance, a constant input level for each channel and the levels
// expected at the output. The name becomes part of the test's name.
struct StereoCase {
    const char* name;
    double width;
    double balance;
    float inL, inR;
    float outL, outR;
};

class StereoImageTest : public ::testing::TestWithParam<StereoCase> {};

TEST_P(StereoImageTest, WidthAndBalance) {
    const StereoCase& c = GetParam();
    EqShared shared;
    shared.setWidth(c.width);
    shared.setBalance(c.balance);
    EqRenderer renderer(shared);
    renderer.prepare(48000);
    std::vector<float> in(2 * 256);
    // The input is constant, so a single frame beyond the limiter's delay is enough to judge the
    // result.
    for (std::size_t i = 0; i < 256; ++i) {
        in[2 * i] = c.inL;
        in[2 * i + 1] = c.inR;
    }
    shared.capture(in.data(), 256);
    std::vector<float> out(2 * 256);
    renderer.render(out.data(), 256);
    const std::size_t last = 255; // past the limiter's delay
    EXPECT_NEAR(out[2 * last], c.outL, 1e-6) << c.name;
    EXPECT_NEAR(out[2 * last + 1], c.outR, 1e-6) << c.name;
}

// Width scales the side signal. Inputs 0.6 and 0.2 have a middle of 0.4 and a side of 0.2, so
// width 2 gives 0.4 + 0.4 = 0.8 and 0.4 - 0.4 = 0. Width is held to 0..2 and NaN counts as 1.
// Balance is held to -1..1 and lowers the opposite channel alone: 0.5 halves the left to 0.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, StereoImageTest,
    ::testing::Values(StereoCase{"neutral", 1, 0, 0.6f, 0.2f, 0.6f, 0.2f},
                      StereoCase{"mono", 0, 0, 0.6f, 0.2f, 0.4f, 0.4f},
                      StereoCase{"double side", 2, 0, 0.6f, 0.2f, 0.8f, 0.0f},
                      StereoCase{"width above range", 3, 0, 0.6f, 0.2f, 0.8f, 0.0f},
                      StereoCase{"width below range", -1, 0, 0.6f, 0.2f, 0.4f, 0.4f},
                      StereoCase{"width NaN", std::nan(""), 0, 0.6f, 0.2f, 0.6f, 0.2f},
                      StereoCase{"full right", 1, 1, 0.6f, 0.2f, 0.0f, 0.2f},
                      StereoCase{"full left", 1, -1, 0.6f, 0.2f, 0.6f, 0.0f},
                      StereoCase{"half right", 1, 0.5, 0.6f, 0.2f, 0.3f, 0.2f},
                      StereoCase{"balance beyond", 1, -7, 0.6f, 0.2f, 0.6f, 0.0f}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The global gain is the preamp less the largest boost, held to -24..24 dB. With a preamp of 4 and
// bands at 12 and 3 it is 4 - 12 = -8. Cuts do not raise it, and a NaN preamp counts as 0.
TEST(EqHeadroom, GlobalGainFollowsLargestBand) {
    struct Case {
        EqGains gains;
        double preamp;
        double expected;
    };
    EqGains threeDown;
    // fill() is needed because an initialiser {-3} would set the first band and leave the others
    // at zero.
    threeDown.fill(-3);
    const Case cases[] = {
        {{6, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, -6},
        {threeDown, 2, 2},
        {EqGains{}, -30, -24},
        {EqGains{}, 30, 24},
        {{0, 0, 0, 0, 0, 12, 0, 0, 0, 3}, 4, -8},
        {EqGains{}, std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(EqShared::globalGainFor(c.preamp, c.gains), c.expected);
}

TEST(EqHeadroom, StoredGainListsAreNormalisedToTenBands) {
    const double nan = std::nan("");
    // The parentheses around the expected value keep the commas inside its braces from being taken
    // as separators of macro arguments.
    EXPECT_EQ(normalizedGains({1, 2, 3, 4, 5}), (EqGains{1, 2, 3, 4, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(normalizedGains({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
              (EqGains{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // NaN becomes 0, and values beyond the range are held at 12 dB either way.
    EXPECT_EQ(normalizedGains({nan, 20, -20}), (EqGains{0, 12, -12, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(normalizedGains({}), EqGains{});
}

// The left channel holds the frame's number and the right one its negative, so a value read back
// tells both its position and its channel. Floats hold whole numbers of this size exactly.
std::vector<float> numberedFrames(std::size_t first, std::size_t count) {
    std::vector<float> out(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out[2 * i] = float(first + i);
        out[2 * i + 1] = -float(first + i);
    }
    return out;
}

TEST(StereoRing, OverflowKeepsNewestFrames) {
    StereoRing<32768> ring;
    for (int i = 0; i < 8; ++i)
        ring.write(numberedFrames(std::size_t(i) * 512, 512).data(), 512);
    // Eight blocks of 512 are kept in full. The ninth would make 4608 frames, and the ring then
    // drops back to the newest 2048 instead of shedding just the excess.
    EXPECT_EQ(ring.fill(), 4096u);
    ring.write(numberedFrames(8 * 512, 512).data(), 512);
    EXPECT_EQ(ring.fill(), 2048u);

    std::vector<float> out(4096 * 2);
    ASSERT_EQ(ring.read(out.data(), 4096), 2048u);
    // Of frames 0 to 4607 the newest 2048 remain, so the first one read is 2560.
    EXPECT_EQ(out[0], float(4608 - 2048));
    EXPECT_EQ(out[2 * 2047], 4607.0f);
    EXPECT_EQ(out[2 * 2047 + 1], -4607.0f);
    EXPECT_EQ(ring.read(out.data(), 10), 0u);
}

TEST(StereoRing, WrapsAroundCapacity) {
    StereoRing<16384> ring;
    std::vector<float> out(1000 * 2);
    std::size_t next = 0;
    // 40000 frames pass through, more than twice the capacity. As 1000 does not divide it, the
    // wrap falls inside a block, and reading after each write keeps the overflow rule out of play.
    for (int round = 0; round < 40; ++round) {
        ring.write(numberedFrames(next, 1000).data(), 1000);
        ASSERT_EQ(ring.read(out.data(), 1000), 1000u);
        ASSERT_EQ(out[0], float(next));
        ASSERT_EQ(out[2 * 999], float(next + 999));
        next += 1000;
    }
}

TEST(EqRenderer, EmptyRingRendersSilence) {
    EqShared shared;
    EqRenderer renderer(shared);
    // Filled with ones, so that the zeros below prove the renderer wrote the whole buffer.
    std::vector<float> out(512 * 2, 1.0f);
    EXPECT_FALSE(renderer.render(out.data(), 512));
    for (float v : out)
        EXPECT_EQ(v, 0.0f);
}

TEST(EqRenderer, LongRequestPlaysAtMostOneBlockOfCapture) {
    EqShared shared;
    EqRenderer renderer(shared);
    std::vector<float> in(4096 * 2, 0.25f);
    shared.capture(in.data(), 4096);
    std::vector<float> out(8192 * 2, 1.0f);
    EXPECT_TRUE(renderer.render(out.data(), 8192));
    const std::size_t lag = renderer.latency();
    // Frame 4095 is the last one captured and comes out `lag` frames late; the rest of the request
    // is filled with silence.
    EXPECT_EQ(out[2 * (4095 + lag)], 0.25f);
    EXPECT_EQ(out[2 * (4096 + lag)], 0.0f);
    EXPECT_EQ(out[2 * 8191], 0.0f);
}

TEST(EqRenderer, ActiveAppSlotsAreMixedIn) {
    EqShared shared;
    EqRenderer renderer(shared);
    const std::size_t lag = renderer.latency();
    std::vector<float> main(256 * 2, 0.1f);
    std::vector<float> app(512 * 2, 0.2f);
    shared.capture(main.data(), 256);
    EqAppSlot& on = *shared.appSlots[3];
    EqAppSlot& off = *shared.appSlots[4];
    // Both slots get the same audio, so the active flag is the one difference between them.
    on.ring.write(app.data(), 512);
    off.ring.write(app.data(), 512);
    on.active = true;

    std::vector<float> out(512 * 2);
    EXPECT_TRUE(renderer.render(out.data(), 512));
    EXPECT_FLOAT_EQ(out[2 * (100 + lag)], 0.3f);     // main + slot
    // Frame 300 lies past the 256 frames of the main ring, where the slot plays on alone at 0.2.
    EXPECT_FLOAT_EQ(out[2 * (300 + lag) + 1], 0.2f); // the slot outlasts the main ring
    EXPECT_EQ(off.ring.fill(), 512u);                // inactive slots are left alone
}

// What plays into our sink passes its volume; an application with a session of its own
// comes in past that sink and is given the same, channel by channel.
TEST(EqRenderer, AppSlotsGetTheSinksVolume) {
    EqShared shared;
    EqRenderer renderer(shared);
    const std::size_t lag = renderer.latency();
    std::vector<float> app(512 * 2, 0.2f);
    EqAppSlot& slot = *shared.appSlots[0];
    slot.ring.write(app.data(), 512);
    slot.active = true;
    shared.sinkVolume[0] = 0.5f;
    shared.sinkVolume[1] = 0.25f;

    std::vector<float> out(512 * 2);
    // Nothing was captured into the main ring; an active slot with audio is enough for the
    // renderer to report sound.
    ASSERT_TRUE(renderer.render(out.data(), 512));
    // 0.2 times 0.5 on the left and 0.2 times 0.25 on the right.
    EXPECT_FLOAT_EQ(out[2 * (100 + lag)], 0.1f);
    EXPECT_FLOAT_EQ(out[2 * (100 + lag) + 1], 0.05f);
}

TEST(EqAppSlot, GainChangeRampsWithThirtyMillisecondConstant) {
    EqAppSlot slot;
    slot.rampCoef = EqAppSlot::rampCoefficient(48000);
    // 30 ms at 48 kHz are 1440 frames, and the coefficient is close to 1/1440: the share of the
    // remaining distance covered per frame.
    EXPECT_NEAR(slot.rampCoef.load(), 0.000694, 0.000001);
    slot.gain = 0.0f;
    // With an input of ones, the samples read back are the gain curve itself.
    std::vector<float> ones(4096 * 2, 1.0f);
    slot.captureWithGain(ones.data(), 2000);
    std::vector<float> out(2000 * 2);
    ASSERT_EQ(slot.ring.read(out.data(), 2000), 2000u);
    EXPECT_GT(out[0], 0.99f); // no step
    // Index 1439 is the 1440th frame, one time constant in, where about 0.37 of the old gain is
    // left.
    EXPECT_NEAR(out[2 * 1439], std::exp(-1.0), 0.01);
    EXPECT_NEAR(slot.curGain.load(), std::exp(-2000.0 / 1440.0), 0.01);
}

TEST(SpectrumAnalyser, BandBinsAtBothRates) {
    // The edges lie half an octave either side of the centre. For 1 kHz these are 707 and 1414 Hz;
    // bins of 23.44 Hz, as a 2048-sample window gives at 48 kHz, turn them into 30 and 60.
    const std::pair<int, int> at48[] = {{1, 1},   {1, 3},    {3, 7},     {7, 15},    {15, 30},
                                        {30, 60}, {60, 120}, {120, 241}, {241, 482}, {482, 965}};
    const auto bins48 = SpectrumAnalyser::bandBins(48000);
    for (int i = 0; i < kEqBandCount; ++i)
        EXPECT_EQ(bins48[i], at48[i]) << "band " << i;
    const auto bins44 = SpectrumAnalyser::bandBins(44100);
    // The upper edge of the 16 kHz band, about 22.6 kHz, is above half the sample rate here, so
    // the band ends at the last bin, 1023.
    EXPECT_EQ(bins44[9].second, 1023);
    EXPECT_EQ(bins44[5], (std::pair<int, int>{32, 65}));
}

TEST(SpectrumAnalyser, SilenceGivesZeroAndToneLightsItsBand) {
    SpectrumAnalyser analyser;
    const std::vector<float> silence(SpectrumAnalyser::kSize, 0.0f);
    const BandLevels zero = analyser.analyse(silence.data(), 48000, BandLevels{});
    for (float v : zero)
        EXPECT_EQ(v, 0.0f);

    for (double rate : {44100.0, 48000.0}) {
        const auto tone = stereoSine(1000, rate, 0.5, SpectrumAnalyser::kSize);
        std::vector<float> mono(SpectrumAnalyser::kSize);
        for (std::size_t i = 0; i < mono.size(); ++i)
            mono[i] = tone[2 * i];
        BandLevels levels{};
        // The previous levels are fed back in. A rising bar covers 0.7 of the gap per tick, so
        // after ten ticks practically nothing of the gap is left.
        for (int tick = 0; tick < 10; ++tick)
            levels = analyser.analyse(mono.data(), rate, levels);
        // About −25 dB of mean bin power for a −6 dBFS tone.
        EXPECT_NEAR(levels[5], 0.66f, 0.03f) << rate;
        // Bands 2 and 9 lie octaves away from the tone and must stay low.
        EXPECT_LT(levels[2], 0.2f) << rate;
        EXPECT_LT(levels[9], 0.2f) << rate;
    }
}

TEST(SpectrumAnalyser, BarsRiseFastFallSlowAndComeToRest) {
    EXPECT_FLOAT_EQ(SpectrumAnalyser::smooth(0.0f, 1.0f), 0.7f);
    EXPECT_FLOAT_EQ(SpectrumAnalyser::smooth(1.0f, 0.0f), 0.8f);
    // An unchanged level counts as falling, so the bar drops to 0.8 of its height rather than
    // holding still.
    EXPECT_FLOAT_EQ(SpectrumAnalyser::smooth(0.5f, 0.5f), 0.4f);
    // Zero power has no finite logarithm, yet it must give an empty bar.
    EXPECT_NEAR(SpectrumAnalyser::levelOf(0.0f), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(SpectrumAnalyser::levelOf(float(1 << 22)), 1.0f);
    // A thousandth of the full-scale power is 30 dB down.
    EXPECT_NEAR(SpectrumAnalyser::levelOf(float(1 << 22) * 1e-3f), 0.56f, 1e-4);

    BandLevels levels;
    levels.fill(0.5f);
    ASSERT_TRUE(SpectrumAnalyser::idleDecay(levels));
    EXPECT_FLOAT_EQ(levels[0], 0.4f);
    ASSERT_TRUE(SpectrumAnalyser::idleDecay(levels));
    EXPECT_FLOAT_EQ(levels[0], 0.32f);
    int ticks = 2;
    // idleDecay() returns false once the bars are at rest. From 0.5 it takes 18 steps of 0.8 to
    // get to about 0.009.
    while (SpectrumAnalyser::idleDecay(levels))
        ++ticks;
    EXPECT_LE(levels[0], 0.01f);
    // Dividing by 0.8 undoes the last step, giving about 0.011, which was still above the resting
    // limit.
    EXPECT_GT(levels[0] / 0.8f, 0.01f); // stopped at the first tick at rest
    EXPECT_LT(ticks, 30);
}

} // namespace
} // namespace nimbrel
