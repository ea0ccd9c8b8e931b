/*
 * Checks the focus room's ambient sound without an audio device: a fake output records when it is
 * started and paused, and the tests pull the samples out of the mixer themselves. A volume set on
 * the mixer is clamped, stored in the defaults and handed to its layer's voice, and it decides
 * whether the output runs. The later tests render a voice or a single layer to check how it fades,
 * that equal seeds repeat, and how loud and bright each sound is.
 */
#include "app/Focus/FocusSoundMixer.h"
#include "platform/Storage/UserDefaults.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace nimbrel {
namespace {

// Plays nothing and never pulls from the source it is given, so samples are made only when a test
// renders them.
class FakeOutput final : public AmbientOutput {
public:
    // Kept outside the output because the mixer owns that object. The test can set refuse and read
    // the counts here, and the state has to outlive the mixer.
    struct State {
        int starts = 0;
        int pauses = 0;
        bool refuse = false;
        bool open = false;
    };
    explicit FakeOutput(State& state) : m_state(state) {}
    bool start(AmbientSource&, QString* error) override {
        // Counted before the refusal, so starts holds the attempts and not just the successes.
        ++m_state.starts;
        if (m_state.refuse) {
            *error = QStringLiteral("no device");
            return false;
        }
        m_state.open = true;
        return true;
    }
    void pause() override {
        ++m_state.pauses;
        m_state.open = false;
    }

private:
    State& m_state;
};

class FocusSoundMixerTest : public ::testing::Test {
protected:
    MemoryUserDefaults defaults;
    FakeOutput::State output;

    std::unique_ptr<FocusSoundMixer> makeMixer() {
        return std::make_unique<FocusSoundMixer>(defaults, std::make_unique<FakeOutput>(output));
    }
    // Stands in for the device's callback: two floats per frame, left then right, so 512 frames
    // fill 1024 values.
    static std::vector<float> render(FocusSoundMixer& mixer, long frames) {
        std::vector<float> out(std::size_t(frames) * 2);
        mixer.renderInterleaved(out.data(), frames, 2);
        return out;
    }
};

TEST_F(FocusSoundMixerTest, NothingStoredMeansSilenceAndNoOutput) {
    auto mixer = makeMixer();
    EXPECT_TRUE(mixer->volumes().isEmpty());
    EXPECT_EQ(mixer->volume("rain"), 0.0);
    EXPECT_FALSE(mixer->anyOn());
    EXPECT_EQ(output.starts, 0);
    for (float sample : render(*mixer, 512))
        EXPECT_EQ(sample, 0.0f);
}

TEST_F(FocusSoundMixerTest, VolumesAreClampedAndStored) {
    auto mixer = makeMixer();
    // NaN needs a case of its own: it compares false with both limits, so a plain clamp would let
    // it through.
    const std::pair<double, double> cases[] = {
        {1.7, 1.0}, {-0.2, 0.0}, {qQNaN(), 0.0}, {0.35, 0.35}};
    for (const auto& [given, kept] : cases) {
        mixer->setVolume("rain", given);
        EXPECT_EQ(mixer->volume("rain"), kept) << given;
        // The clamped value is what gets stored, so a restart cannot bring the bad one back.
        EXPECT_EQ(defaults.mapValue(FocusSoundMixer::kDefaultsKey)->value("rain").toDouble(), kept);
        // Relies on rain being the first layer.
        EXPECT_EQ(mixer->layers()[0].voice->targetVolume(), kept);
    }
}

TEST_F(FocusSoundMixerTest, OutputRunsExactlyWhileSomeVolumeIsAboveTheFloor) {
    auto mixer = makeMixer();
    struct Step {
        const char* id;
        double volume;
        bool running;
    };
    // The steps build on each other. Rain starts the output, wind joins it, and with rain at 0
    // wind alone keeps it open. Wind at the floor closes it, and ocean opens it again, which makes
    // two starts in all.
    const Step steps[] = {
        {"rain", 0.001, false}, // the floor itself is not on
        {"rain", 0.5, true},    {"wind", 0.2, true},  {"rain", 0.0, true},
        {"wind", 0.001, false}, {"ocean", 1.0, true},
    };
    for (const Step& step : steps) {
        mixer->setVolume(step.id, step.volume);
        EXPECT_EQ(mixer->running(), step.running) << step.id << " " << step.volume;
        EXPECT_EQ(output.open, step.running);
    }
    EXPECT_EQ(output.starts, 2);
}

// Without an audio output the room says so once: one log line however the sliders move, no
// new attempt at every move, another when a sound is turned on.
TEST_F(FocusSoundMixerTest, AMissingOutputIsToldOnceAndTriedAgainWhenASoundTurnsOn) {
    // Set before the first volume change, since that is when the mixer first asks for the output.
    output.refuse = true;
    auto mixer = makeMixer();
    test::LogCapture log({"nimbrel.focus"});
    mixer->setVolume("fire", 0.6);
    EXPECT_FALSE(mixer->running());
    EXPECT_TRUE(mixer->outputMissing());
    for (double volume = 0.61; volume < 0.9; volume += 0.01)
        mixer->setVolume("fire", volume);
    EXPECT_EQ(output.starts, 1) << "a slider moved within its range asks for no output";
    // Adding 0.01 again and again is not exact in floating point, so the last value is compared
    // with a tolerance.
    EXPECT_NEAR(mixer->volume("fire"), 0.89, 1e-9) << "the slider keeps working";
    mixer->setVolume("rain", 0.4);
    EXPECT_EQ(output.starts, 2) << "a sound turned on tries again";
    // Two attempts have failed by now, yet there is one line.
    EXPECT_EQ(log.count("FocusSoundMixer: the sounds cannot play (no device)"), 1)
        << log.texts().join('\n').toStdString();

    output.refuse = false;
    // Wind was off, so the toggle turns a sound on and brings the third attempt, which succeeds
    // and clears the missing state.
    mixer->toggle("wind");
    EXPECT_TRUE(mixer->running());
    EXPECT_FALSE(mixer->outputMissing());
    EXPECT_EQ(output.starts, 3);
}

TEST_F(FocusSoundMixerTest, RestoredVolumesStaySilentUntilTheNextChange) {
    // Stored before the mixer is made, since restoring happens when it is built.
    defaults.setValue(FocusSoundMixer::kDefaultsKey, QVariantMap{{"rain", 0.8}, {"ocean", 0.4}});
    auto mixer = makeMixer();
    EXPECT_EQ(mixer->volume("rain"), 0.8);
    EXPECT_FALSE(mixer->running());
    EXPECT_EQ(output.starts, 0);
    mixer->setVolume("wind", 0.3);
    EXPECT_TRUE(mixer->running());
    // About 45 ms of sound at 44100 frames a second, enough for even wind, with its target of 0.3,
    // to rise above 0.1.
    render(*mixer, 2000);
    // Every layer with a volume fades in together.
    for (const auto& layer : mixer->layers()) {
        const bool expected = layer.id == "rain" || layer.id == "ocean" || layer.id == "wind";
        EXPECT_EQ(layer.voice->volume() > 0.1, expected) << layer.id.toStdString();
    }
}

TEST_F(FocusSoundMixerTest, StoredMapsWithAnythingButNumbersAreIgnored) {
    // One bad value discards the whole map: rain's 0.5 is a fine number but goes with wind's
    // "high".
    const QVariant cases[] = {QVariant("loud"), QVariantMap{{"rain", 0.5}, {"wind", "high"}},
                              QVariantList{0.5}};
    for (const QVariant& stored : cases) {
        defaults.setValue(FocusSoundMixer::kDefaultsKey, stored);
        auto mixer = makeMixer();
        EXPECT_TRUE(mixer->volumes().isEmpty());
        EXPECT_EQ(mixer->layers()[0].voice->targetVolume(), 0.0);
    }
}

TEST_F(FocusSoundMixerTest, AnUnknownIdIsStoredButSoundsNothing) {
    auto mixer = makeMixer();
    mixer->setVolume("thunder", 0.9);
    EXPECT_EQ(mixer->volume("thunder"), 0.9);
    // The output follows the volumes, not the layers, so it runs for an id that has no voice.
    EXPECT_TRUE(mixer->running());
    for (float sample : render(*mixer, 1000))
        EXPECT_EQ(sample, 0.0f);
}

TEST_F(FocusSoundMixerTest, TheSameSeedsGiveTheSameSamples) {
    // Both mixers are made before any volume is set. They share the defaults, so one made later
    // would restore the other's volumes and start from a different state.
    auto a = makeMixer();
    auto b = makeMixer();
    for (const auto& layer : a->layers()) {
        a->setVolume(layer.id, 0.7);
        b->setVolume(layer.id, 0.7);
    }
    const auto first = render(*a, 4096);
    EXPECT_EQ(first, render(*b, 4096));
    // Both channels carry the same signal.
    for (std::size_t i = 0; i < first.size(); i += 2)
        ASSERT_EQ(first[i], first[i + 1]);
}

TEST(AmbientVoice, ASilentVoiceLeavesItsGeneratorAlone) {
    // The last value is the seed. It must come back unchanged after 1000 samples, so a voice
    // begins at the same point of its noise however long it was silent.
    AmbientVoice voice({AmbientVoice::Color::white, 0.45, 0, 0, false, 0.5, 0x12345});
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(voice.render(44100), 0.0);
    EXPECT_EQ(voice.generatorState(), 0x12345u);
}

TEST(AmbientVoice, VolumeGlidesInsteadOfJumping) {
    AmbientVoice voice({AmbientVoice::Color::white, 1.0, 0, 0, false, 1.0, 7});
    voice.setTargetVolume(1.0);
    // One sample moves the volume by 0.0006 towards 1.0. A jump would be heard as a click.
    voice.render(44100);
    EXPECT_NEAR(voice.volume(), 0.0006, 1e-12);
    for (int i = 0; i < 44100 / 10; ++i)
        voice.render(44100);
    EXPECT_GT(voice.volume(), 0.9); // a tenth of a second later
}

TEST_F(FocusSoundMixerTest, TheMixStaysInsideFullScaleWithEveryLayerUp) {
    auto mixer = makeMixer();
    for (const auto& layer : mixer->layers())
        mixer->setVolume(layer.id, 1.0);
    // Starts at the first frame, so the fade-in is covered as well as the full mix.
    for (float sample : render(*mixer, 44100 * 2)) {
        ASSERT_LE(sample, 1.0f);
        ASSERT_GE(sample, -1.0f);
    }
}

// Each layer alone at full volume, after its fade-in: its loudness, and how much of it is
// high frequency (the share of the signal in its sample-to-sample change). Rain is bright
// hiss, the brown layers are dark rumble, the fire pops.
struct Shape {
    double rms = 0;
    double brightness = 0;
    double peak = 0;
};

// Measures one layer in a mixer of its own, so no other sound or earlier state gets into the
// figures.
Shape shapeOf(const QString& id) {
    MemoryUserDefaults defaults;
    FakeOutput::State state;
    FocusSoundMixer mixer(defaults, std::make_unique<FakeOutput>(state));
    mixer.setVolume(id, 1.0);
    // One second of fade-in is rendered and thrown away; kept, it would lower the loudness.
    std::vector<float> warm(44100 * 2);
    mixer.renderInterleaved(warm.data(), 44100, 2);
    constexpr long frames = 44100 * 10; // a full ocean swell
    std::vector<float> out(frames * 2);
    mixer.renderInterleaved(out.data(), frames, 2);
    double sum = 0, diff = 0, peak = 0;
    for (long i = 0; i < frames; ++i) {
        // The left sample is enough, since both channels are the same.
        const double x = out[std::size_t(i) * 2];
        sum += x * x;
        peak = std::max(peak, std::abs(x));
        if (i > 0) {
            const double d = x - out[std::size_t(i - 1) * 2];
            diff += d * d;
        }
    }
    // Brightness compares the change between samples with the signal itself. A signal that barely
    // moves gives nearly 0; one that alternates between 1 and -1 changes by 2 each time, so it
    // gives about 2. Loudness cancels out, which lets quiet and loud layers be compared.
    return {std::sqrt(sum / frames), std::sqrt(diff / sum), peak};
}

TEST(AmbientLayers, EachLayerHasItsLoudnessAndColour) {
    std::map<QString, Shape> shapes;
    for (const char* id : {"rain", "ocean", "wind", "stream", "fire", "brown"})
        shapes[id] = shapeOf(id);
    // Wide limits: they catch a layer that is silent or far too loud, not a small change of
    // tuning.
    for (const auto& [id, shape] : shapes) {
        EXPECT_GT(shape.rms, 0.005) << id.toStdString();
        EXPECT_LT(shape.rms, 0.5) << id.toStdString();
    }
    // Printed so that someone tuning a layer can see the figures the limits are held against.
    for (const auto& [id, shape] : shapes)
        std::printf("%s rms %.4f brightness %.4f peak %.3f\n", qPrintable(id), shape.rms,
                    shape.brightness, shape.peak);
    EXPECT_GT(shapes["rain"].brightness, 3 * shapes["brown"].brightness);
    EXPECT_GT(shapes["stream"].brightness, shapes["rain"].brightness);
    EXPECT_LT(shapes["wind"].brightness, shapes["ocean"].brightness);
    // The fire's pops stand far above its rumble.
    EXPECT_GT(shapes["fire"].peak, 4 * shapes["fire"].rms);
}

} // namespace
} // namespace nimbrel
