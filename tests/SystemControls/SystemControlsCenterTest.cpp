// The quick controls centre on scripted services: nudges, clicks, the HUD's timing, modes,
// the brightness routes and the poll while dials are open.
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "app/Settings/Settings.h"
#include "app/SystemControls/QuickControls/DdcBrightness.h"
#include "app/SystemControls/QuickControls/DdcQueue.h"
#include "app/SystemControls/QuickControls/QcHudWindow.h"
#include "platform/AudioControl/FakeAudioControl.h"
#include "platform/Backlight/FakeBacklight.h"
#include "platform/DdcBus/FakeDdcBus.h"
#include "platform/Sound/RecordingSystemSound.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace nimbrel {
namespace {

// Opens no window and just counts the calls, so a test can tell a show from an order-out.
class CountingHud final : public HudPresenter {
public:
    int shows = 0;
    int orderOuts = 0;
    void show() override { ++shows; }
    void orderOut() override { ++orderOuts; }
};

// 128 bytes is the length of one EDID block. The tag makes two monitors differ, and DP-1 has the
// same bytes in the display list below and on the fake bus.
QByteArray edid(char tag) {
    return QByteArray(128, tag);
}

class CenterTest : public ::testing::Test {
protected:
    CenterTest() {
        env.defaults = &memory;
        env.clock = &clock;
        env.scheduler = &scheduler;
        settings = std::make_unique<Settings>(Settings::Template{}, env);
    }

    // Replaces the centre of an earlier call, so references returned before are dead afterwards.
    // Without withDdc the centre gets a null DDC route and has just the backlight for brightness.
    SystemControlsCenter& make(bool withDdc = false) {
        center = std::make_unique<SystemControlsCenter>(SystemControlsCenter::Deps{
            audio, clock, scheduler, &backlight, withDdc ? &ddc : nullptr, &sound,
            [] { return QStringLiteral("eDP-1"); }, [](const QString& d) { return d == u"eDP-1"; },
            &hud});
        return *center;
    }
    // The volume is put into the fake before the centre is built, and deliver() then reports it,
    // so tests start from a known level.
    SystemControlsCenter& configured(double volume = 0.5) {
        audio.volume = volume;
        make().configure(*settings);
        audio.deliver();
        return *center;
    }
    int clicks() const { return int(sound.calls().size()); }

    // The order of these members matters: the scheduler runs on the clock, and the DDC parts use
    // the bus, the queue and the scheduler. The centre comes last, so it is destroyed first, while
    // what it points to still exists.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    MemoryUserDefaults memory;
    SettingsEnvironment env;
    std::unique_ptr<Settings> settings;
    FakeAudioControl audio;
    FakeBacklight backlight;
    RecordingSystemSound sound;
    CountingHud hud;
    FakeDdcBus bus;
    InlineDdcQueue queue{&scheduler, false};
    DdcBrightness ddc{bus, queue, scheduler, [] {
                          return QList<DdcDisplay>{{QStringLiteral("eDP-1"), edid('i'), true},
                                                   {QStringLiteral("DP-1"), edid('a'), false}};
                      }};
    std::unique_ptr<SystemControlsCenter> center;
};

// A level has 40 steps, so its step is the level times 40, rounded. The last case goes from step
// 12 to step 0 in one nudge and still clicks once.
TEST_F(CenterTest, NudgesClickAtEachStepCrossed) {
    struct Case {
        double from, delta;
        bool click;
        double to;
    } const cases[] = {
        {0.49, 0.02, false, 0.51}, // 19.6 and 20.4 both round to step 20
        {0.51, 0.01, true, 0.52},  // steps 20 and 21
        {1.0, 0.1, false, 1.0},    // already at the top: nothing at all
        {0.0, -0.1, false, 0.0},   {0.3, -0.5, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.delta);
        sound.clear();
        hud.shows = 0;
        auto& qc = configured(c.from);
        // Moves well past the 20 ms click limit, so that a missing click can be blamed on the
        // steps alone.
        clock.advance(1s);
        qc.nudgeActive(c.delta);
        EXPECT_NEAR(qc.volume(), c.to, 1e-9);
        EXPECT_EQ(clicks(), c.click ? 1 : 0);
        const bool changed = c.from != c.to;
        EXPECT_EQ(hud.shows, changed ? 1 : 0) << "every applied change shows the HUD";
        if (changed) {
            ASSERT_FALSE(audio.written.isEmpty());
            EXPECT_NEAR(audio.written.last(), c.to, 1e-9);
        }
    }
    // The sound list is cleared at the start of each case, so this looks at the click of the last
    // one, 0.3 down to 0.0.
    ASSERT_FALSE(sound.calls().empty());
    EXPECT_EQ(sound.calls().front().name, QStringLiteral("Pop"));
    EXPECT_DOUBLE_EQ(sound.calls().front().volume, 0.35);
}

// The nudges reach 0.53, 0.56, 0.59 and 0.62, which are steps 21, 22, 24 and 25. Each one crosses
// a step, so time alone decides. The last click comes 21 ms after the first but 1 ms after a
// silent nudge: the limit counts from the last click that was played.
TEST_F(CenterTest, ClicksAreAtMostOneEvery20Ms) {
    auto& qc = configured(0.5);
    clock.advance(1s);
    qc.nudgeActive(0.03);
    clock.advance(10ms);
    qc.nudgeActive(0.03);
    EXPECT_EQ(clicks(), 1) << "10 ms apart: one click";
    clock.advance(10ms);
    qc.nudgeActive(0.03);
    EXPECT_EQ(clicks(), 1) << "exactly 20 ms after the last click is still too soon";
    clock.advance(1ms);
    qc.nudgeActive(0.03);
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(hud.shows, 4) << "every nudge shows the HUD";
}

TEST_F(CenterTest, HudHides1150MsAfterTheLastChangeAndLeaves400MsLater) {
    auto& qc = configured(0.5);
    qc.nudgeActive(0.05);
    EXPECT_FALSE(qc.hudVisible()) << "set one turn later";
    scheduler.runDue();
    EXPECT_TRUE(qc.hudVisible());
    // A drag keeps it up.
    for (int i = 0; i < 50; ++i) {
        // Fifty rounds make 5 s, far longer than the 1150 ms, but the gaps are 100 ms, so each
        // change restarts the wait. The alternating sign keeps the level between 0.54 and 0.55,
        // away from the ends where a nudge would change nothing.
        scheduler.advance(100ms);
        qc.nudgeActive(i % 2 ? 0.01 : -0.01);
    }
    EXPECT_TRUE(qc.hudVisible());
    scheduler.advance(1149ms);
    EXPECT_TRUE(qc.hudVisible());
    scheduler.advance(1ms);
    EXPECT_FALSE(qc.hudVisible());
    EXPECT_EQ(hud.orderOuts, 0);
    // Hiding and ordering out are two stages: the HUD becomes invisible at 1150 ms and the window
    // is taken away at 1550 ms, both counted from the last nudge.
    scheduler.advance(400ms);
    EXPECT_EQ(hud.orderOuts, 1);
}

TEST_F(CenterTest, BumpWhileHidingBringsItBack) {
    auto& qc = configured(0.5);
    qc.nudgeActive(0.05);
    scheduler.advance(1150ms);
    ASSERT_FALSE(qc.hudVisible());
    // The time is now 1350 ms, between the hiding at 1150 and the order-out due at 1550. The 300
    // ms further down pass that moment but stay short of 2500 ms, when the second nudge would hide
    // the HUD again.
    scheduler.advance(200ms);
    qc.nudgeActive(0.05);
    scheduler.runDue();
    EXPECT_TRUE(qc.hudVisible());
    scheduler.advance(300ms);
    EXPECT_EQ(hud.orderOuts, 0) << "the pending order-out finds it shown again";
}

TEST_F(CenterTest, HudRespectsTheSettingAndNeedsConfiguration) {
    settings->setQuickControlsHUD(false);
    auto& qc = configured(0.5);
    qc.nudgeActive(0.1);
    // Two seconds cover the whole 1150 + 400 ms life of a HUD, so a late show would be counted
    // too.
    scheduler.advance(2s);
    EXPECT_EQ(hud.shows, 0);
    EXPECT_EQ(clicks(), 1) << "the level still changes and clicks";

    // Never configured: levels move, no HUD.
    auto& bare = make();
    audio.deliver();
    bare.nudgeActive(0.1);
    EXPECT_EQ(hud.shows, 0);
}

TEST_F(CenterTest, NothingChangesWithoutASettableVolume) {
    audio.settable = false;
    auto& qc = configured(0.4);
    EXPECT_FALSE(qc.volumeOK());
    qc.nudgeActive(0.2);
    EXPECT_DOUBLE_EQ(qc.volume(), 0.4);
    EXPECT_TRUE(audio.written.isEmpty());

    // Being settable and being readable are separate: the volume counts as OK here although its
    // level could not be read, and the old level stays.
    audio.readFails = true;
    audio.settable = true;
    audio.deliver();
    EXPECT_TRUE(qc.volumeOK());
    EXPECT_DOUBLE_EQ(qc.volume(), 0.4) << "a failed read keeps the level";
    audio.readFails = false;
    audio.volume = 0.402;
    audio.deliver();
    EXPECT_DOUBLE_EQ(qc.volume(), 0.4) << "echoes within 0.004 are not republished";
}

TEST_F(CenterTest, SwitchingModesShowsTheHudOnlyOnAChange) {
    auto& qc = configured();
    QSignalSpy modes(&qc, &SystemControlsCenter::modeChanged);
    // A new centre starts in volume mode, so asking for it again must neither signal nor show the
    // HUD.
    qc.switchMode(QCMode::volume);
    EXPECT_EQ(modes.count(), 0);
    EXPECT_EQ(hud.shows, 0);
    qc.switchMode(QCMode::brightness);
    EXPECT_EQ(qc.mode(), QCMode::brightness);
    EXPECT_EQ(hud.shows, 1);

    // Adjusting the mode that is not active first switches to it, then moves its level: 0.5 + 0.1.
    qc.adjust(QCMode::volume, 0.1);
    EXPECT_EQ(qc.mode(), QCMode::volume);
    EXPECT_DOUBLE_EQ(qc.volume(), 0.6);
}

TEST_F(CenterTest, BrightnessGoesToTheBacklightOfTheBuiltInPanel) {
    backlight.level = 0.3;
    auto& qc = configured();
    EXPECT_TRUE(qc.brightnessOK());
    EXPECT_DOUBLE_EQ(qc.brightness(), 0.3);
    qc.switchMode(QCMode::brightness);
    qc.nudgeActive(0.2);
    // The single write is the nudge's, 0.3 + 0.2; building the centre and switching the mode write
    // nothing to the panel.
    ASSERT_EQ(backlight.written.size(), 1);
    EXPECT_DOUBLE_EQ(backlight.written.front(), 0.5);

    backlight.present = false;
    // make() builds the new centre before the assignment drops the old one. The reset ends the old
    // one first, so the two never share the fakes.
    center.reset();
    auto& none = configured();
    EXPECT_FALSE(none.brightnessOK()) << "no backlight, no monitor: brightness hidden";
}

// Without a backlight or a monitor to dim there is no brightness mode: the dial and the HUD
// stay on the volume, and a route that goes away takes the mode back to the volume.
TEST_F(CenterTest, WithoutABrightnessRouteOnlyTheVolumeIsOffered) {
    backlight.present = false;
    auto& qc = configured();
    ASSERT_FALSE(qc.brightnessOK());
    // Both ways into brightness are refused, the plain switch and the adjustment. The adjustment
    // must not fall through to the volume either, which stays at 0.5.
    qc.switchMode(QCMode::brightness);
    EXPECT_EQ(qc.mode(), QCMode::volume);
    qc.adjust(QCMode::brightness, 0.2);
    EXPECT_EQ(qc.mode(), QCMode::volume);
    EXPECT_EQ(hud.shows, 0) << "no HUD for a brightness that cannot change";
    EXPECT_DOUBLE_EQ(qc.volume(), 0.5);

    bus.addMonitor(QStringLiteral("DP-1"), edid('a'), 80, 100);
    center.reset();
    auto& ddcOnly = make(true);
    ddcOnly.configure(*settings);
    ddcOnly.panelAppeared(QStringLiteral("DP-1"));
    ASSERT_TRUE(ddcOnly.brightnessOK());
    ddcOnly.switchMode(QCMode::brightness);
    ASSERT_EQ(ddcOnly.mode(), QCMode::brightness);
    // The dial opens on the screen without a monitor to dim.
    ddcOnly.panelDisappeared();
    ddcOnly.panelAppeared(QStringLiteral("eDP-1"));
    EXPECT_FALSE(ddcOnly.brightnessOK());
    EXPECT_EQ(ddcOnly.mode(), QCMode::volume);
}

TEST_F(CenterTest, ExternalMonitorsGoOverDdcAndStaleAnswersAreDropped) {
    bus.addMonitor(QStringLiteral("DP-1"), edid('a'), 80, 100);
    // The backlight's 0.3 differs from the monitor's 80 of 100, so a reading taken from the wrong
    // route would show up as 0.3 instead of 0.8.
    backlight.level = 0.3;
    auto& qc = make(true);
    qc.configure(*settings);
    qc.panelAppeared(QStringLiteral("DP-1"));
    EXPECT_EQ(qc.route(QStringLiteral("DP-1")), SystemControlsCenter::Route::ddc);
    EXPECT_DOUBLE_EQ(qc.brightness(), 0.8);

    qc.switchMode(QCMode::brightness);
    qc.nudgeActive(-0.3);
    // 0.8 - 0.3 is 0.5, turned back into the monitor's own scale as 50 of 100.
    EXPECT_EQ(bus.monitor(QStringLiteral("DP-1")).current, 50);
    EXPECT_TRUE(backlight.written.isEmpty());
}

TEST_F(CenterTest, PollRunsWhileAnyDialIsOpen) {
    backlight.level = 0.3;
    auto& qc = configured();
    // A dial may open without naming a screen. It still counts as open and asks the audio for a
    // refresh, like the second one.
    qc.panelAppeared(std::nullopt);
    qc.panelAppeared(QStringLiteral("eDP-1"));
    EXPECT_EQ(audio.refreshes, 2);
    backlight.level = 0.7;
    scheduler.advance(1s);
    EXPECT_DOUBLE_EQ(qc.brightness(), 0.7) << "keys changed it behind our back";
    qc.panelDisappeared();
    EXPECT_TRUE(qc.polling());
    qc.panelDisappeared();
    EXPECT_FALSE(qc.polling());
    // One close more than there were opens: the count stays at 0, so the next open would start the
    // poll again.
    qc.panelDisappeared();
    EXPECT_EQ(qc.visibleCount(), 0);
    backlight.level = 0.1;
    scheduler.advance(3s);
    EXPECT_DOUBLE_EQ(qc.brightness(), 0.7);
}

} // namespace
} // namespace nimbrel

namespace nimbrel {
namespace {

// The expected points follow from a HUD 200 high at the screen's left edge: (800 - 200) / 2 = 300
// and (1080 - 200) / 2 = 440. The second x is 1280 because the points are in desktop coordinates,
// not relative to the screen.
TEST(QcHudWindowTest, GoesToTheMiddleOfTheLeftEdgeOfThePointersScreen) {
    const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)};
    const std::optional<QRect> primary = screens.front();
    EXPECT_EQ(QcHudWindow::placement(screens, primary, {100, 100}), QPoint(0, 300));
    EXPECT_EQ(QcHudWindow::placement(screens, primary, {2000, 900}), QPoint(1280, 440))
        << "the second screen";
    EXPECT_EQ(QcHudWindow::placement(screens, primary, {-50, -50}), QPoint(0, 300))
        << "outside every screen: the primary one";
    // With no screens and no primary one there is no place to give, hence no value rather than a
    // point at 0, 0.
    EXPECT_EQ(QcHudWindow::placement({}, std::nullopt, {0, 0}), std::nullopt);
}

} // namespace
} // namespace nimbrel
