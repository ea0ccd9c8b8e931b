// The dial's and the HUD's numbers, and the dial's open/close rules with the centre.
#include "app/Settings/Settings.h"
#include "app/SystemControls/QuickControls/CornerDialController.h"
#include "app/SystemControls/QuickControls/QcLook.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "platform/AudioControl/FakeAudioControl.h"
#include "platform/Backlight/FakeBacklight.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <numbers>

using namespace std::chrono_literals;

namespace nimbrel {
namespace {

// Checks the pure functions of qclook first, then a CornerDialController wired to a real
// SystemControlsCenter over fake audio and a fake backlight. Pointer events enter through the
// dial, which opens or closes, registers itself with the centre and passes level changes on to it.
// The tests then read the result back from both sides. Delayed closing needs scheduler.advance(),
// and a changed audio field needs audio.deliver() before the centre is asked about it.
TEST(QcLookTest, HudSymbolsFollowTheLevel) {
    struct Case {
        QCMode mode;
        double value;
        const char* icon;
    } const cases[] = {
        {QCMode::volume, 0.0, "speaker.slash.fill"},
        {QCMode::volume, 0.003, "speaker.slash.fill"},
        {QCMode::volume, 0.004, "speaker.wave.1.fill"},
        {QCMode::volume, 0.34, "speaker.wave.2.fill"},
        {QCMode::volume, 0.67, "speaker.wave.3.fill"},
        {QCMode::brightness, 0.0, "sun.max.fill"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qclook::hudIcon(c.mode, c.value), QString::fromLatin1(c.icon)) << c.value;
    // The level is scaled to ten segments and rounded: 0.05 gives 0.5 and lights one, 0.04 gives
    // 0.4 and lights none.
    EXPECT_EQ(qclook::litSegments(0.05), 1) << "0.5 rounds up";
    EXPECT_EQ(qclook::litSegments(0.04), 0);
    EXPECT_EQ(qclook::litSegments(1.0), 10);
    EXPECT_DOUBLE_EQ(qclook::slimFillHeight(0, 150), 0);
    // 0.002 of 150 would be 0.3 high; a level above 0 is raised to at least 10, while 0 itself
    // stays empty.
    EXPECT_DOUBLE_EQ(qclook::slimFillHeight(0.002, 150), 10) << "a round dot";
    EXPECT_DOUBLE_EQ(qclook::slimFillHeight(0.5, 150), 75);
    EXPECT_FALSE(qclook::pillIconDark(0.16));
    EXPECT_TRUE(qclook::pillIconDark(0.17));
    EXPECT_EQ(qclook::percentText(0.455), QStringLiteral("46%"));
    EXPECT_EQ(qclook::hudStyle(QStringLiteral("bars")), qclook::HudStyle::bars);
    // Style names are matched by case, and an unknown one falls back to the pill.
    EXPECT_EQ(qclook::hudStyle(QStringLiteral("Slim")), qclook::HudStyle::pill);
}

TEST(QcLookTest, TheScaleTurnsPastThePointer) {
    // A tick stands at 45 − (level − value) × 135 degrees. At value 0 the last one, 0.325, is at
    // 45 − 43.875 = 1.125°; 0.35 would fall at −2.25°, below the horizontal.
    const auto atZero = qclook::ticks(0);
    ASSERT_FALSE(atZero.isEmpty());
    EXPECT_DOUBLE_EQ(atZero.front().level, 0);
    EXPECT_DOUBLE_EQ(atZero.front().angleDeg, 45) << "0 % under the pointer";
    EXPECT_NEAR(atZero.back().level, 0.325, 1e-9);
    EXPECT_NEAR(atZero.back().angleDeg, 1.125, 1e-9);
    for (const auto& t : atZero)
        EXPECT_LE(t.angleDeg, 45) << "nothing counter-clockwise of the pointer at 0";

    const auto atOne = qclook::ticks(1);
    EXPECT_NEAR(atOne.front().level, 0.675, 1e-9);
    EXPECT_NEAR(atOne.front().angleDeg, 88.875, 1e-9);
    EXPECT_DOUBLE_EQ(atOne.back().angleDeg, 45);

    const auto half = qclook::ticks(0.5);
    for (const auto& t : half) {
        if (std::abs(t.level - 0.5) < 1e-9) {
            EXPECT_TRUE(t.major && std::abs(t.angleDeg - 45) < 1e-9);
        }
        // One tenth of the scale is 13.5°, so 0.4 stands at 58.5° and 0.6 at 31.5°; the outer abs
        // covers both sides.
        if (std::abs(t.level - 0.4) < 1e-9 || std::abs(t.level - 0.6) < 1e-9) {
            EXPECT_TRUE(t.major && std::abs(std::abs(t.angleDeg - 45) - 13.5) < 1e-9);
        }
    }
}

TEST(QcLookTest, DragAnglesMapToLevels) {
    constexpr double deg = std::numbers::pi / 180;
    // A full scale is 135° of turning, so 27° is 0.2. The difference is wrapped first: 170° to
    // −170° counts as +20°, not −340°. No movement and too large a step both give an empty result.
    EXPECT_NEAR(*qclook::dragDelta(10 * deg, 37 * deg), 0.2, 1e-9) << "27° counter-clockwise";
    EXPECT_NEAR(*qclook::dragDelta(0, 135 * deg / 2), 0.5, 1e-9);
    EXPECT_NEAR(*qclook::dragDelta(170 * deg, -170 * deg), 20.0 / 135, 1e-9) << "across ±180°";
    EXPECT_FALSE(qclook::dragDelta(0, 0));
    EXPECT_FALSE(qclook::dragDelta(0, 90 * deg)) << "a quarter turn is a jump";
    // The dial's centre is (60, 60), and angles grow counter-clockwise although y grows downwards.
    EXPECT_NEAR(qclook::touchAngle({120, 60}), 0, 1e-12) << "right of the centre";
    EXPECT_NEAR(qclook::touchAngle({60, 0}), std::numbers::pi / 2, 1e-12) << "above it";
}

class DialTest : public ::testing::Test {
protected:
    // Runs after all members are built, so `env` can point at them. `dial` is declared after
    // `centre` because it unregisters there when destroyed.
    DialTest() {
        env.defaults = &memory;
        env.clock = &clock;
        env.scheduler = &scheduler;
        settings = std::make_unique<Settings>(Settings::Template{}, env);
        centre.configure(*settings);
        audio.deliver();
        dial.setScheduler(scheduler);
        dial.setCenter(&centre);
        dial.setDisplayId(QStringLiteral("DP-1"));
    }

    ManualClock clock;
    ManualScheduler scheduler{clock};
    MemoryUserDefaults memory;
    SettingsEnvironment env;
    std::unique_ptr<Settings> settings;
    FakeAudioControl audio;
    // The built-in panel's backlight: both modes are offered.
    FakeBacklight backlight;
    SystemControlsCenter centre{SystemControlsCenter::Deps{
        audio, clock, scheduler, &backlight, nullptr, nullptr, [] { return QString(); },
        [](const QString&) { return true; }, nullptr}};
    CornerDialController dial;
};

TEST_F(DialTest, OpensOnHoverAndClosesAMomentAfterLeaving) {
    dial.hoverMoved({60, 60});
    EXPECT_TRUE(dial.expanded());
    EXPECT_EQ(centre.visibleCount(), 1);
    EXPECT_EQ(centre.targetDisplay(), QStringLiteral("DP-1"));

    // A point outside the dial starts the closing delay just as leaving does; returning after 100
    // ms must cancel it, or the dial would shut 80 ms later.
    dial.hoverMoved({200, 200});
    scheduler.advance(100ms);
    dial.hoverMoved({50, 50}); // back within 0.18 s
    scheduler.advance(500ms);
    EXPECT_TRUE(dial.expanded());

    dial.hoverExited();
    scheduler.advance(179ms);
    EXPECT_TRUE(dial.expanded());
    scheduler.advance(1ms);
    EXPECT_FALSE(dial.expanded());
    EXPECT_EQ(centre.visibleCount(), 0);
}

TEST_F(DialTest, DragTurnsTheLevelAndKeepsTheDialOpenUntilItEnds) {
    dial.hoverMoved({60, 60});
    const double r = 40;
    // A point on a circle of radius 40 round the dial's centre; the minus turns y upwards.
    auto at = [r](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return QPointF(60 + r * std::cos(a), 60 - r * std::sin(a));
    };
    const double before = centre.volume();
    // The first point only sets the starting angle. The 27 steps of 1° that follow add up to 27 /
    // 135 = 0.2, each far below the size that is dropped as a jump.
    for (int d = 10; d <= 37; ++d)
        dial.dragChanged(at(d));
    EXPECT_TRUE(centre.dialDragging());
    EXPECT_NEAR(centre.volume() - before, 0.2, 1e-9);

    dial.hoverExited();
    scheduler.advance(1s);
    EXPECT_TRUE(dial.expanded()) << "still dragging";
    // The exit during the drag was held back; once the drag ends, the dial closes within the usual
    // 180 ms.
    dial.dragEnded();
    EXPECT_FALSE(centre.dialDragging());
    scheduler.advance(180ms);
    EXPECT_FALSE(dial.expanded());
}

TEST_F(DialTest, AFixedLevelNeverTellsTheCentre) {
    // A sheet value cuts the dial off from the centre set in the fixture: the calls below leave
    // its volume at 0.5 and its mode unchanged.
    dial.setSheetValue(0.65);
    dial.setSheetMode(int(QCMode::brightness));
    EXPECT_DOUBLE_EQ(dial.value(), 0.65);
    EXPECT_EQ(dial.mode(), QCMode::brightness);
    EXPECT_TRUE(dial.open()) << "drawn open unless asked collapsed";
    dial.hoverMoved({60, 60});
    dial.dragChanged({100, 60});
    dial.dragChanged({60, 20});
    dial.chooseMode(int(QCMode::brightness));
    EXPECT_EQ(centre.visibleCount(), 0);
    EXPECT_DOUBLE_EQ(centre.volume(), 0.5);
    EXPECT_EQ(centre.mode(), QCMode::volume);
}

TEST_F(DialTest, ClosingTheIslandUnregistersAnOpenDial) {
    {
        // `other` goes out of scope while open, without disappear(); its destructor has to take it
        // off the centre's count.
        CornerDialController other;
        other.setScheduler(scheduler);
        other.setCenter(&centre);
        other.openDial();
        dial.openDial();
        EXPECT_EQ(centre.visibleCount(), 2);
    }
    EXPECT_EQ(centre.visibleCount(), 1);
    EXPECT_TRUE(centre.polling());
    // Starts a drag that never gets its dragEnded(), so disappear() must end it.
    dial.dragChanged({100, 60});
    QSignalSpy state(&dial, &CornerDialController::stateChanged);
    dial.disappear();
    EXPECT_FALSE(centre.polling());
    EXPECT_FALSE(dial.expanded());
    EXPECT_FALSE(centre.dialDragging()) << "the island must not stay open for a lost drag";
    EXPECT_GE(state.count(), 1);
}

TEST_F(DialTest, DisabledLevelIgnoresDrags) {
    audio.settable = false;
    // The centre learns that the volume is fixed through this delivery.
    audio.deliver();
    dial.hoverMoved({60, 60});
    EXPECT_FALSE(dial.enabled());
    dial.dragChanged({100, 60});
    dial.dragChanged({60, 20});
    EXPECT_DOUBLE_EQ(centre.volume(), 0.5);
    dial.chooseMode(int(QCMode::brightness));
    EXPECT_EQ(centre.mode(), QCMode::brightness) << "the buttons still switch";
}

} // namespace
} // namespace nimbrel
