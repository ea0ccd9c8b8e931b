// The lock-screen controller on fake windows and manual time: when the clock covers the
// locked screens, steps aside and comes back, the preview, and the screensaver's arming.
#include "app/LockScreen/LockScreenController.h"
#include "app/LockScreen/LockScreenLauncher.h"
#include "tests/LockScreen/FakeLockWindowHost.h"
#include "tests/Settings/SettingsFixture.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using Window = test::FakeLockWindowHost::Window;

// Connects a started controller to the fake host and the fixture's clock and scheduler. Time
// passes only when a test advances the scheduler, so the limits below can be checked to the
// millisecond.
class LockScreenControllerTest : public test::SettingsFixture {
protected:
    // The setting is on before start(), so a test that wants no overlay has to switch it off
    // itself.
    LockScreenControllerTest() {
        settings->setLockScreenEnabled(true);
        controller.start();
    }

    // Moves the pointer by `dx` and lets one poll see it.
    void moveBy(double dx) {
        // The controller reads the pointer by polling, so a move goes unnoticed until time
        // advances by one 250 ms interval.
        host.pointerAt.rx() += dx;
        scheduler.advance(250ms);
    }

    // Declared before the controller, like the host and scenesAsked, because members are built in
    // this order and destroyed in reverse: what the controller was given outlives it.
    std::unique_ptr<Settings> settings = live();
    test::FakeLockWindowHost host;
    std::vector<QString> scenesAsked;
    LockScreenController controller{
        {*settings, host, clock, scheduler, nullptr, [this](const QString& slug) {
             scenesAsked.push_back(slug);
         }}};
};

TEST_F(LockScreenControllerTest, TheLockSettingDecidesWhetherALockIsCovered) {
    settings->setLockScreenEnabled(false);
    controller.screenLocked();
    EXPECT_EQ(controller.windowCount(), 0);
    // Switched on while locked: nothing until the next lock.
    settings->setLockScreenEnabled(true);
    EXPECT_EQ(controller.windowCount(), 0);
    // Ends the lock that began with the setting off, so that the next one is judged afresh.
    controller.screenUnlocked();

    host.screenFrames = {QRect(0, 0, 1440, 900), QRect(1440, 0, 1920, 1080)};
    controller.screenLocked();
    ASSERT_EQ(controller.windowCount(), 2);
    EXPECT_TRUE(host.allShown());
    // The first lock made no window, so indexes 0 and 1 are the windows of this lock, in screen
    // order.
    EXPECT_EQ(host.made[1]->screen, QRect(1440, 0, 1920, 1080));
    EXPECT_EQ(host.made[0]->mode, LockWindowMode::overlay);
    EXPECT_FALSE(host.made[0]->input) << "the overlay leaves every click to the locker";

    // Switched off while covering: gone at once.
    settings->setLockScreenEnabled(false);
    EXPECT_EQ(controller.windowCount(), 0);
}

TEST_F(LockScreenControllerTest, TheOverlayIsBroughtToTheFrontEveryTwoSecondsWhileCovering) {
    controller.screenLocked();
    // Showing the window has already brought it to the front, so the test compares with this count
    // and not with zero.
    const int before = host.made[0]->fronted;
    scheduler.advance(2000ms);
    EXPECT_EQ(host.made[0]->fronted, before + 1);
    moveBy(10); // uncovered: no more re-fronting
    const int uncovered = host.made[0]->fronted;
    // Time enough for two more rounds, had they gone on.
    scheduler.advance(4000ms);
    EXPECT_EQ(host.made[0]->fronted, uncovered);
}

TEST_F(LockScreenControllerTest, MovingMoreThanTwoPointsUncoversTheLoginWindow) {
    const struct {
        double dx;
        bool covered;
    } rows[] = {{2.0, true}, {2.01, false}, {0.5, true}, {30, false}};
    // The limit is exclusive: exactly 2.0 stays covered, 2.01 does not. The pointer is not reset
    // between rows, so each lock has to measure from where it found the pointer: the 0.5 of the
    // third row follows 4.01 of earlier movement and still counts as 0.5.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dx);
        controller.screenLocked();
        moveBy(row.dx);
        EXPECT_EQ(controller.overlayVisible(), row.covered);
        EXPECT_EQ(host.allShown(), row.covered);
        controller.screenUnlocked();
    }
}

TEST_F(LockScreenControllerTest, TwentySecondsOfStillnessCoverAgainAtTheNextPoll) {
    controller.screenLocked();
    moveBy(10);
    ASSERT_FALSE(controller.overlayVisible());
    // The last movement was seen by the poll that just ran: 19.75 s later still uncovered.
    scheduler.advance(19750ms);
    EXPECT_FALSE(controller.overlayVisible());
    // Completes 20 s since the poll that saw the move: 79 polls passed in the 19.75 s above, and
    // the 80th covers the screen.
    scheduler.advance(250ms);
    EXPECT_TRUE(controller.overlayVisible());
    EXPECT_TRUE(host.allShown());
}

TEST_F(LockScreenControllerTest, AfterWakingTheOverlayWaitsForAMoveAndThenStillness) {
    controller.screenLocked();
    moveBy(10);
    controller.displaysSlept();
    EXPECT_TRUE(controller.overlayVisible()) << "sleeping displays are covered again";

    controller.displaysWoke();
    EXPECT_FALSE(controller.overlayVisible());
    EXPECT_TRUE(controller.reshowSuppressed());
    // Three times the stillness that would normally cover the screen again.
    scheduler.advance(60s);
    EXPECT_FALSE(controller.overlayVisible()) << "stillness alone does not bring it back";

    // The first move after waking lifts the suppression, and the usual 20 s then count from the
    // poll that saw it.
    moveBy(10);
    EXPECT_FALSE(controller.reshowSuppressed());
    scheduler.advance(20s);
    EXPECT_TRUE(controller.overlayVisible());
}

TEST_F(LockScreenControllerTest, APreviewOutlivesUnlockAndSleepButGivesWayToALock) {
    // The launcher returns a callable and the second pair of parentheses runs it. It reaches the
    // started controller without being handed one.
    LockScreenLauncher::preview()();
    ASSERT_EQ(controller.windowCount(), 1);
    EXPECT_TRUE(controller.isPreview());
    EXPECT_TRUE(host.made[0]->key);
    EXPECT_EQ(host.made[0]->mode, LockWindowMode::preview);

    controller.screenUnlocked();
    controller.displaysSlept();
    controller.displaysWoke();
    EXPECT_TRUE(controller.isPreview());
    EXPECT_EQ(controller.windowCount(), 1);
    scheduler.advance(10s);
    EXPECT_TRUE(host.allShown()) << "no timers run for a preview";

    controller.screenLocked();
    EXPECT_FALSE(controller.isPreview());
    // Closed windows stay in `made`, so the newest record is the overlay that replaced the
    // preview.
    EXPECT_EQ(host.made.back()->mode, LockWindowMode::overlay);
}

TEST_F(LockScreenControllerTest, APreviewEndsWithAClickOrEscapeOnly) {
    const struct {
        LockInput input;
        bool ends;
    } rows[] = {{LockInput::keyDown, false},
                {LockInput::scroll, false},
                {LockInput::escape, true},
                {LockInput::mouseDown, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.input));
        controller.show(true);
        // Well past the 500 ms after which a screensaver accepts keys, which shows that a preview
        // does not arm.
        scheduler.advance(5s);
        // The handler's result says whether the input ended the preview. It is called on the
        // host's record, which still exists after the window has closed.
        EXPECT_EQ(host.made.back()->input(row.input), row.ends);
        EXPECT_EQ(controller.windowCount(), row.ends ? 0 : 1);
        controller.hide();
    }
}

TEST_F(LockScreenControllerTest, TheScreensaverIgnoresKeysAndScrollsUntilItIsArmed) {
    // Keys and scrolls count from 500 ms on: 499 ms is too early, 500 ms is enough. Escape and a
    // mouse press end the screensaver at 100 ms already.
    const struct {
        LockInput input;
        std::chrono::milliseconds after;
        bool ends;
    } rows[] = {
        {LockInput::keyDown, 100ms, false}, {LockInput::scroll, 499ms, false},
        {LockInput::escape, 100ms, true},   {LockInput::mouseDown, 100ms, true},
        {LockInput::keyDown, 500ms, true},  {LockInput::scroll, 600ms, true},
        {LockInput::mouseDown, 2s, true},
    };
    host.screenFrames = {QRect(0, 0, 1440, 900), QRect(1440, 0, 1920, 1080)};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << int(row.input) << " after " << row.after.count());
        LockScreenLauncher::screensaver()();
        ASSERT_EQ(controller.windowCount(), 2);
        EXPECT_TRUE(host.open().front()->key);
        scheduler.advance(row.after);
        // Either screen's window may get it.
        EXPECT_EQ(host.open().back()->input(row.input), row.ends);
        EXPECT_EQ(controller.screensaverActive(), !row.ends);
        // Also runs when the input has already ended the screensaver, so the equality below would
        // catch a pointer shown twice as well as one left hidden.
        controller.hide();
        EXPECT_EQ(host.hides, host.unhides) << "every hidden pointer is shown again";
    }
}

TEST_F(LockScreenControllerTest, TheLockKeyAgainRebuildsTheScreensaverWithThePointerHiddenOnce) {
    controller.showScreensaver();
    scheduler.advance(1s);
    ASSERT_TRUE(controller.armed());
    controller.showScreensaver();
    EXPECT_FALSE(controller.armed()) << "arming starts again";
    EXPECT_EQ(controller.windowCount(), 1);
    // Two windows were made but one is open: the second call closes the first window and does not
    // reuse it.
    EXPECT_EQ(host.made.size(), 2u);
    EXPECT_TRUE(controller.cursorHidden());
    // The difference is checked, not the counts, so the rebuild may show and hide the pointer in
    // between as long as one hide is outstanding.
    EXPECT_EQ(host.hides - host.unhides, 1);
    controller.screenUnlocked(); // an unlock ends it too
    EXPECT_FALSE(controller.screensaverActive());
    EXPECT_EQ(host.hides, host.unhides);
}

TEST_F(LockScreenControllerTest, ALockReplacesTheScreensaverOnlyWhenTheOverlayIsOn) {
    settings->setLockScreenEnabled(false);
    controller.showScreensaver();
    controller.screenLocked();
    // With the overlay off, the lock has nothing to put in its place, so the screensaver stays
    // until the unlock.
    EXPECT_TRUE(controller.screensaverActive());
    controller.screenUnlocked();

    settings->setLockScreenEnabled(true);
    controller.showScreensaver();
    controller.screenLocked();
    EXPECT_FALSE(controller.screensaverActive());
    EXPECT_TRUE(controller.overlayVisible());
}

TEST_F(LockScreenControllerTest, ANewScreenArrangementKeepsAnUncoveredOverlayUncovered) {
    controller.screenLocked();
    // Waking uncovers the overlay without a pointer move and holds it back, the state that the
    // rebuild has to carry over.
    controller.displaysWoke();
    ASSERT_TRUE(controller.reshowSuppressed());
    host.screenFrames = {QRect(0, 0, 1440, 900), QRect(1440, 0, 1280, 800)};
    controller.screensChanged();
    // Windows are made for the new arrangement even while uncovered, but hidden, so a later return
    // covers both screens.
    EXPECT_EQ(controller.windowCount(), 2);
    EXPECT_FALSE(controller.overlayVisible());
    EXPECT_TRUE(host.noneShown());
    EXPECT_TRUE(controller.reshowSuppressed());

    // The screensaver is rebuilt on the new screens.
    controller.screenUnlocked();
    controller.showScreensaver();
    host.screenFrames = {QRect(0, 0, 1440, 900)};
    controller.screensChanged();
    EXPECT_TRUE(controller.screensaverActive());
    EXPECT_EQ(controller.windowCount(), 1);
}

TEST_F(LockScreenControllerTest, StartingFetchesTheSceneOfASceneBackground) {
    EXPECT_TRUE(scenesAsked.empty());
    settings->setLockScreenBackground(LockScreenBackground::scene);
    settings->setLockScreenSceneSlug(QStringLiteral("aurora"));
    // A second controller, because the fixture's own was started before the background was set to
    // a scene.
    LockScreenController other{
        {*settings, host, clock, scheduler, nullptr, [this](const QString& slug) {
             scenesAsked.push_back(slug);
         }}};
    other.start();
    // Compares the whole list, so the scene has to be asked for exactly once.
    EXPECT_EQ(scenesAsked, std::vector<QString>{QStringLiteral("aurora")});
}

} // namespace
} // namespace nimbrel
