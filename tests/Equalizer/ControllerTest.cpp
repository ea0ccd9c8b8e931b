// The controller's state machine on a fake tap: run flag, generations, retries, debounce,
// watchdog, analyser timer and the settings it binds.
#include "app/Equalizer/EqualizerController.h"
#include "app/Equalizer/FakeAudioTap.h"
#include "tests/Settings/SettingsFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using State = EqualizerController::State;

// Tests drive the controller by hand. The fake tap holds a start open until completeStart()
// answers it, unless autoComplete is set, and timers fire when a test advances the scheduler.
// After configure() the controller follows the settings object by itself, so a test changes a
// setting and then looks at the tap's counters and the published state.
class ControllerTest : public test::SettingsFixture {
protected:
    ControllerTest() {
        // configure() is left to the tests, so that they can prepare settings or the tap before
        // the first start.
        settings = pristine();
        controller = std::make_unique<EqualizerController>(tap, clock, scheduler);
    }

    // Configured with the equaliser on, its first start completed as given.
    void runWith(bool ok) {
        // Switched on before configure(), so that configure() itself issues the start which
        // completeStart() then answers.
        settings->setEqEnabled(true);
        controller->configure(*settings);
        tap.completeStart(ok, ok ? QString() : QStringLiteral("boom"));
    }

    // The controller works on this very tap, so the tap is declared first and is destroyed last.
    FakeAudioTap tap;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<EqualizerController> controller;
};

TEST_F(ControllerTest, RunFlagStartsAndStopsTheChain) {
    controller->configure(*settings);
    EXPECT_EQ(controller->state(), State::Off);
    EXPECT_EQ(tap.startCalls, 0);
    // Recovery runs on configure() even though the equaliser is off and nothing starts.
    EXPECT_EQ(tap.recoverCalls, 1);

    settings->setEqEnabled(true);
    EXPECT_EQ(controller->state(), State::Starting);
    EXPECT_EQ(tap.startCalls, 1);
    tap.completeStart(true);
    EXPECT_EQ(controller->state(), State::Running);

    // The same flag again, or a change of the other switch that keeps it, restarts nothing.
    settings->setEqEnabled(true);
    settings->setEqPowerOn(true);
    EXPECT_EQ(tap.startCalls, 1);

    // The run flag needs both switches: power off alone stops the chain, although the equaliser is
    // still enabled.
    settings->setEqPowerOn(false);
    EXPECT_EQ(controller->state(), State::Off);
    EXPECT_FALSE(tap.built);
}

TEST_F(ControllerTest, OnlyTheNewestStartPublishes) {
    runWith(true);
    settings->setEqEnabled(false);
    settings->setEqEnabled(true);
    // The first start was completed by runWith(); the second is still waiting for its answer.
    ASSERT_EQ(tap.startCalls, 2);
    settings->setEqEnabled(false);
    settings->setEqEnabled(true);
    // Starts two and three are both open now. The tap answers the oldest first, so the next
    // completion belongs to start two, which was abandoned by switching off.
    ASSERT_EQ(tap.pendingStarts(), 2);

    QSignalSpy spy(controller.get(), &EqualizerController::stateChanged);
    tap.completeStart(false, QStringLiteral("late"), 48000, 0); // the abandoned start
    EXPECT_EQ(controller->state(), State::Starting);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(scheduler.nextDelay().has_value()) << "a stale failure schedules no retry";
    tap.completeStart(true);
    EXPECT_EQ(controller->state(), State::Running);
}

TEST_F(ControllerTest, RetriesAfterFiveTenFifteenSecondsThenGivesUp) {
    // With autoComplete set, a start fails on the spot, so advancing the scheduler alone walks
    // through the whole retry sequence. It is set before configure(), which makes the first start.
    tap.autoComplete = AudioTapResult{false, QStringLiteral("no output device"), 48000, {}};
    settings->setEqEnabled(true);
    controller->configure(*settings);
    EXPECT_EQ(controller->state(), State::Error);
    EXPECT_EQ(controller->errorText(), QStringLiteral("no output device"));
    EXPECT_FALSE(tap.built) << "a failed start leaves nothing behind";

    // Each pair is the wait after the previous failure and the total number of starts once it is
    // over. The retries thus come 5, 15 and 30 s after the first failure.
    const std::pair<std::chrono::milliseconds, int> steps[] = {{5s, 2}, {10s, 3}, {15s, 4}};
    for (const auto& [delay, starts] : steps) {
        // Stopping 1 ms short pins the delay from below; the next millisecond pins it from above.
        scheduler.advance(delay - 1ms);
        EXPECT_EQ(tap.startCalls, starts - 1) << delay.count();
        scheduler.advance(1ms);
        EXPECT_EQ(tap.startCalls, starts) << delay.count();
        EXPECT_EQ(controller->state(), State::Error);
    }
    // One start and three retries make four; after that the controller stays in error however long
    // it waits.
    scheduler.advance(600s);
    EXPECT_EQ(tap.startCalls, 4);

    // Switching off and on again starts afresh with a full retry budget.
    settings->setEqEnabled(false);
    // From here a start stays open until the test completes it.
    tap.autoComplete.reset();
    settings->setEqEnabled(true);
    EXPECT_EQ(tap.startCalls, 5);
    tap.completeStart(false, QStringLiteral("again"));
    // A retry after 5 s, not 15 s, shows that the count of failures was reset too.
    scheduler.advance(5s);
    EXPECT_EQ(tap.startCalls, 6);
}

TEST_F(ControllerTest, NoRetryOnceSwitchedOff) {
    runWith(false);
    settings->setEqEnabled(false);
    // 60 s outlasts the three retry delays together, which come to 30 s.
    scheduler.advance(60s);
    EXPECT_EQ(tap.startCalls, 1);
    EXPECT_EQ(controller->state(), State::Off);
}

TEST_F(ControllerTest, DeviceChangesAreDebounced) {
    runWith(true);
    // Changes come at 0, 300 and 600 ms and the loop ends at 900 ms. Had the first change kept its
    // own 800 ms timer, a second start would already show below.
    for (int i = 0; i < 3; ++i) {
        tap.raiseDeviceChange();
        scheduler.advance(300ms);
    }
    EXPECT_EQ(tap.startCalls, 1);
    scheduler.advance(499ms); // 799 ms after the last change
    EXPECT_EQ(tap.startCalls, 1);
    scheduler.advance(1ms);
    EXPECT_EQ(tap.startCalls, 2);
    EXPECT_EQ(controller->state(), State::Starting);
    // The burst is used up by one rebuild, and the open start is left to finish without another.
    scheduler.advance(10s);
    EXPECT_EQ(tap.startCalls, 2);
}

TEST_F(ControllerTest, DeviceChangeWhileOffDoesNothing) {
    controller->configure(*settings);
    tap.raiseDeviceChange();
    scheduler.advance(5s);
    EXPECT_EQ(tap.startCalls, 0);
    EXPECT_EQ(controller->state(), State::Off);
}

TEST_F(ControllerTest, DeviceChangeReplacesPendingRetry) {
    runWith(false); // retry due in 5 s
    scheduler.advance(1s);
    tap.raiseDeviceChange();
    // The rebuild comes 1.8 s after the failure, well before the retry would have been due at 5 s.
    scheduler.advance(800ms);
    EXPECT_EQ(tap.startCalls, 2);
    tap.completeStart(true);
    // This runs to 11.8 s, past the time of the old retry.
    scheduler.advance(10s);
    EXPECT_EQ(tap.startCalls, 2) << "the replaced retry must not fire";
    EXPECT_EQ(controller->state(), State::Running);
}

TEST_F(ControllerTest, WatchdogPublishesSignalFlags) {
    runWith(true);
    scheduler.advance(2s);
    EXPECT_TRUE(controller->hasSignal()); // 2 s since the start counts as recent
    EXPECT_FALSE(controller->longSilence());

    scheduler.advance(12s); // 14 s of silence
    EXPECT_FALSE(controller->hasSignal());
    EXPECT_TRUE(controller->longSilence());

    // The flags are read after a further advance because the watchdog publishes them, not
    // noteSound() itself.
    controller->shared().noteSound();
    scheduler.advance(2s);
    EXPECT_TRUE(controller->hasSignal());
    EXPECT_FALSE(controller->longSilence());
}

TEST_F(ControllerTest, WatchdogRebuildsStoppedPlayback) {
    runWith(true);
    // The chain was built without error, so the watchdog has to notice by itself that playback has
    // stopped.
    tap.playing = false;
    scheduler.advance(2s);
    EXPECT_EQ(tap.startCalls, 2);
    EXPECT_EQ(controller->state(), State::Starting);
}

TEST_F(ControllerTest, LongSilenceRebuildOnlyWhereTheBackendAsks) {
    // Both rounds share one tap whose start count keeps growing, hence the comparison with the
    // count taken after each start.
    for (bool flag : {false, true}) {
        tap.longSilenceRebuild = flag;
        runWith(true);
        const int before = tap.startCalls;
        scheduler.advance(200s);
        EXPECT_EQ(tap.startCalls, before) << "too soon after the start";
        // 302 s after the start in total, so the limit for a rebuild lies between 200 and 302 s.
        scheduler.advance(102s);
        EXPECT_EQ(tap.startCalls, before + (flag ? 1 : 0)) << flag;
        // Without switching off, the next runWith() would find the flag already set and start
        // nothing.
        settings->setEqEnabled(false);
    }
}

TEST_F(ControllerTest, SettingsReachTheSharedParameters) {
    settings->setEqGains({6, 0, 0, 0, 0}); // a short list: padded, not zeroed
    settings->setEqPreamp(0);
    settings->setEqBalance(0.5);
    settings->setEqWidth(2);
    controller->configure(*settings);
    EqShared& s = controller->shared();
    EXPECT_FLOAT_EQ(s.bandGainDb[0].load(), 6.0f);
    // The loudest band takes its boost out of the preamp: 0 - 6 = -6 dB.
    EXPECT_FLOAT_EQ(s.globalGainDb.load(), -6.0f);
    // Balance to the right lowers the left channel and leaves the right one at full level.
    EXPECT_FLOAT_EQ(s.balL.load(), 0.5f);
    EXPECT_FLOAT_EQ(s.balR.load(), 1.0f);
    EXPECT_FLOAT_EQ(s.width.load(), 2.0f);

    settings->setEqPreamp(-30);
    // -30 dB less 6 dB of headroom is far below the floor of -24 dB.
    EXPECT_FLOAT_EQ(s.globalGainDb.load(), -24.0f);
    settings->setEqGains(RealList(10, -3.0));
    settings->setEqPreamp(2);
    EXPECT_FLOAT_EQ(s.bandGainDb[9].load(), -3.0f);
    // With every band at -3 dB there is no boost to make room for, so the preamp passes as it is.
    EXPECT_FLOAT_EQ(s.globalGainDb.load(), 2.0f);
    settings->setEqBalance(-1);
    EXPECT_FLOAT_EQ(s.balL.load(), 1.0f);
    EXPECT_FLOAT_EQ(s.balR.load(), 0.0f);
}

TEST_F(ControllerTest, AnalyserRunsOnlyWhilePanelIsShown) {
    runWith(true);
    QSignalSpy spy(controller.get(), &EqualizerController::bandLevelsChanged);
    controller->panelAppeared();
    controller->panelAppeared(); // one timer, not two
    scheduler.advance(330ms);
    // Ten ticks of 33 ms; a second timer would have made it twenty.
    EXPECT_EQ(spy.count(), 10);
    controller->panelDisappeared();
    scheduler.advance(1s);
    // Hiding the panel publishes once more, with the bars at zero, and a whole second then adds no
    // tick.
    EXPECT_EQ(spy.count(), 11);
    for (float v : controller->bandLevels())
        EXPECT_EQ(v, 0.0f);
}

TEST_F(ControllerTest, AnalyserShowsRenderedSoundAndDecaysWhenStopped) {
    runWith(true);
    EqShared& s = controller->shared();
    // A 1 kHz tone written straight into the analyser's buffer, without running the renderer; it
    // belongs to band 5.
    for (std::size_t i = 0; i < EqShared::kAnalyserSize; ++i)
        s.anaBuf[i] = float(0.5 * std::sin(2 * M_PI * 1000 * double(i) / 48000));
    controller->panelAppeared();
    scheduler.advance(330ms);
    const float lit = controller->bandLevels()[5];
    EXPECT_GT(lit, 0.5f);

    settings->setEqEnabled(false);
    // The panel is still shown, so its timer keeps ticking with the chain off and a tick lowers
    // the bar to 0.8 of its height.
    scheduler.advance(33ms);
    EXPECT_FLOAT_EQ(controller->bandLevels()[5], lit * 0.8f);
    scheduler.advance(10s);
    EXPECT_LE(controller->bandLevels()[5], 0.01f);
}

} // namespace
} // namespace nimbrel
