// The equaliser's meters stop with the audio: with the panel shown, the analyser's timer
// stops and the panel model announces nothing once the sound has gone (however it went),
// and both start again when sound comes back. Audio flows through the real shared state and
// renderer in 10 ms blocks, in step with the manual clock.
#include "app/Equalizer/EqRenderer.h"
#include "app/Equalizer/FakeAudioTap.h"
#include "app/Equalizer/Views/EqPanelModel.h"
#include "tests/Settings/SettingsFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using State = EqualizerController::State;

// How the sound goes away.
enum class Stop {
    SilenceCaptured, // the player plays zeros
    NothingCaptured, // the player pauses: the render side plays out an empty ring
    NothingRendered, // the whole graph stops: no callbacks at all
};

class MeterFixture : public test::SettingsFixture {
protected:
    static constexpr std::size_t kBlock = 480; // 10 ms at 48 kHz

    MeterFixture() {
        settings = pristine();
        controller = std::make_unique<EqualizerController>(tap, clock, scheduler);
        controller->configure(*settings);
        settings->setEqEnabled(true);
        tap.completeStart(true);
        model.setSettings(settings.get());
        model.setController(controller.get());
    }

    // Moves time on by `duration` in 10 ms blocks; in each, captures `capture` (a 1 kHz
    // tone, zeros, or nothing) and runs the render callback if `render`.
    enum class Input { Tone, Zeros, None };
    void play(std::chrono::milliseconds duration, Input capture, bool render = true) {
        std::vector<float> block(kBlock * 2, 0.0f), out(kBlock * 2);
        for (auto t = 0ms; t < duration; t += 10ms) {
            if (capture == Input::Tone) {
                for (std::size_t i = 0; i < kBlock; ++i) {
                    const double phase = 2 * std::numbers::pi * 1000 * double(m_frame + i) / 48000;
                    block[2 * i] = block[2 * i + 1] = float(0.4 * std::sin(phase));
                }
            }
            if (capture != Input::None)
                tap.shared->capture(block.data(), kBlock);
            if (render)
                tap.renderer->render(out.data(), kBlock);
            m_frame += kBlock;
            scheduler.advance(10ms);
        }
    }
    bool levelsAtZero() const {
        for (float v : controller->bandLevels())
            if (v != 0.0f)
                return false;
        return true;
    }

    FakeAudioTap tap;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<EqualizerController> controller;
    EqPanelModel model;

private:
    std::size_t m_frame = 0;
};

class MeterRestTest : public MeterFixture, public ::testing::WithParamInterface<Stop> {
protected:
    // The sound stops the way the test's parameter says, for `duration`.
    void stopSound(std::chrono::milliseconds duration) {
        switch (GetParam()) {
        case Stop::SilenceCaptured:
            return play(duration, Input::Zeros);
        case Stop::NothingCaptured:
            return play(duration, Input::None);
        case Stop::NothingRendered:
            return play(duration, Input::None, false);
        }
    }
};

TEST_P(MeterRestTest, MetersStopWithinASecondOfTheSoundAndStartWithIt) {
    model.appeared();
    // While the tone plays the meters never rest.
    for (int step = 1; step <= 30; ++step) {
        play(100ms, Input::Tone);
        ASSERT_TRUE(controller->metersRunning()) << "at rest " << step * 100 << " ms into the tone";
    }
    ASSERT_GT(controller->bandLevels()[5], 0.3f) << "the 1 kHz band is lit";

    stopSound(1s);
    EXPECT_FALSE(controller->metersRunning()) << "the analyser timer stopped";
    EXPECT_TRUE(levelsAtZero());
    EXPECT_FALSE(model.levelsVariant().isEmpty()) << "the chain still runs: meters at zero";

    // At rest: nothing is published, so the view draws nothing, however long it lasts.
    QSignalSpy published(controller.get(), &EqualizerController::bandLevelsChanged);
    QSignalSpy shown(&model, &EqPanelModel::levelsChanged);
    stopSound(10s);
    EXPECT_FALSE(controller->metersRunning());
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(shown.count(), 0);

    // Sound again: the meters run and light up within a few ticks.
    play(400ms, Input::Tone);
    EXPECT_TRUE(controller->metersRunning());
    EXPECT_GT(controller->bandLevels()[5], 0.3f);
    EXPECT_GT(shown.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stops, MeterRestTest,
                         ::testing::Values(Stop::SilenceCaptured, Stop::NothingCaptured,
                                           Stop::NothingRendered),
                         [](const auto& info) {
                             switch (info.param) {
                             case Stop::SilenceCaptured:
                                 return "silence_captured";
                             case Stop::NothingCaptured:
                                 return "nothing_captured";
                             case Stop::NothingRendered:
                                 return "nothing_rendered";
                             }
                             return "";
                         });

using MeterVisibilityTest = MeterFixture;

TEST_F(MeterVisibilityTest, RestingMetersWakeOnlyWhileThePanelIsShownAndTheChainRuns) {
    model.appeared();
    play(1s, Input::Zeros);
    ASSERT_FALSE(controller->metersRunning());

    // Hidden: sound does not start them.
    model.disappeared();
    play(1s, Input::Tone);
    EXPECT_FALSE(controller->metersRunning());
    EXPECT_TRUE(levelsAtZero());

    // The chain stopped: bars sink and the meters rest; sound left in the ring does not
    // wake them.
    model.appeared();
    play(300ms, Input::Tone);
    ASSERT_TRUE(controller->metersRunning());
    settings->setEqEnabled(false);
    ASSERT_EQ(controller->state(), State::Off);
    scheduler.advance(2s);
    EXPECT_FALSE(controller->metersRunning());
    EXPECT_TRUE(levelsAtZero());
}

} // namespace
} // namespace nimbrel
