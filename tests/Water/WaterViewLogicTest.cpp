/*
 * Checks the plain functions that the water views draw their numbers, texts and movements from,
 * without loading any QML. The stored count, whether it is from today and the goal go into day(),
 * whose progress feeds percentText(); the arm and shark functions depend only on the seconds
 * passed to them. Two further tests cover WaterSound, which consults the settings at the moment of
 * the call, and the rule that decides whether someone is at the computer.
 */
#include "app/Water/WaterViewLogic.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Water/WaterSound.h"
#include "platform/Session/SessionActivity.h"
#include "platform/Sound/RecordingSystemSound.h"
#include "tests/Settings/SettingsFixture.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using namespace WaterViewLogic;

TEST(WaterDay, CountsOnlyTodayAndCapsProgress) {
    struct Case {
        qint64 stored;
        bool today;
        qint64 goal;
        qint64 consumed;
        qint64 shownGoal;
        double progress;
        const char* percent;
    };
    // Progress is capped at 1 while consumed keeps the true amount: 2250 of 2000 gives 1 and 2250.
    // The percentage is cut, not rounded, so 0.375 reads 37% and 100% appears only once the goal
    // is reached.
    const Case cases[] = {
        {750, true, 2000, 750, 2000, 0.375, "37%"},
        {750, false, 2000, 0, 2000, 0, "0%"}, // yesterday's count
        {2250, true, 2000, 2250, 2000, 1, "100%"},
        {1998, true, 2000, 1998, 2000, 0.999, "99%"}, // never rounded up
        {10, true, 0, 10, 1, 1, "100%"},              // a goal below 2 counts as 1
        {10, true, -5, 10, 1, 1, "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " today " << c.today << " goal " << c.goal);
        const Day d = day(c.stored, c.today, c.goal);
        EXPECT_EQ(d.consumed, c.consumed);
        EXPECT_EQ(d.goal, c.shownGoal);
        EXPECT_DOUBLE_EQ(d.progress, c.progress);
        EXPECT_EQ(percentText(d.progress), QString::fromLatin1(c.percent));
    }
}

TEST(WaterTexts, InTheInterfaceLanguage) {
    setCurrentAppLang(AppLang::en);
    EXPECT_EQ(compactText(750), QStringLiteral("750ml"));
    EXPECT_EQ(consumedOfGoal(750, 2000), QStringLiteral("750 / 2000 ml"));
    // A part that is zero is left out, so 60 is "1 h" and 75 is "1 h 15 min"; 0 still needs a text
    // and keeps its minutes.
    const std::pair<qint64, const char*> intervals[] = {
        {15, "15 min"},     {45, "45 min"}, {59, "59 min"}, {60, "1 h"},
        {75, "1 h 15 min"}, {240, "4 h"},   {0, "0 min"},
    };
    for (const auto& [minutes, text] : intervals)
        EXPECT_EQ(intervalLabel(minutes), QString::fromUtf8(text)) << minutes;
    // The language is shared by the whole test program, so it does not stay on English after this
    // test.
    setCurrentAppLang(AppLang::vi);
}

TEST(WaterTexts, SteppersKeepToTheirRange) {
    // The step is added first and the sum then limited: 5000 + 100 stays at 5000, and 9000 - 100 =
    // 8900 also comes back to 5000.
    EXPECT_EQ(stepped(2000, 100, 500, 5000), 2100);
    EXPECT_EQ(stepped(5000, 100, 500, 5000), 5000);
    EXPECT_EQ(stepped(500, -100, 500, 5000), 500);
    EXPECT_EQ(stepped(9000, -100, 500, 5000), 5000); // a stored value out of range comes back
    EXPECT_EQ(soundNames().size(), 14);
    // The settings pane's sound picker uses this position as its index, so reordering the names
    // changes what it shows.
    EXPECT_EQ(soundNames().indexOf(QStringLiteral("Submarine")), 11);
}

TEST(WaterCharacters, MoveWithTheClock) {
    // Whole cycles of 2.8 s since the reference date: the arms are raised fully.
    EXPECT_NEAR(girlArmAngle(0), 8, 1e-9);
    EXPECT_NEAR(boyArmAngle(0), 6, 1e-9);
    EXPECT_NEAR(girlArmAngle(2.8 * 1000), 8, 1e-6);
    // Half a cycle later the arm is fully down, and at a quarter, 0.7 s, it is midway at 4 of 8
    // degrees.
    EXPECT_NEAR(girlArmAngle(1.4), 0, 1e-9);
    EXPECT_NEAR(boyArmAngle(2.8 * 7 + 1.4), 0, 1e-6);
    EXPECT_NEAR(girlArmAngle(0.7), 4, 1e-9);
    // The shark is level at whole 3 s, rocked 2.5° and 2 points low a quarter later.
    EXPECT_NEAR(sharkBob(3 * 5).angle, 0, 1e-9);
    EXPECT_NEAR(sharkBob(3 * 5 + 0.75).angle, 2.5, 1e-9);
    EXPECT_NEAR(sharkBob(3 * 5 + 0.75).dy, 2, 1e-9);
    // Three quarters through the 3 s cycle the shark is at its highest; y grows downwards, so up
    // is negative.
    EXPECT_NEAR(sharkBob(2.25).dy, -2, 1e-9);
}

class WaterSoundTest : public test::SettingsFixture {};

TEST_F(WaterSoundTest, PlaysWhenWantedAndPreviewsAlways) {
    auto settings = pristine();
    RecordingSystemSound system;
    WaterSound sound(system, *settings);
    settings->setWaterSoundName(QStringLiteral("Glass"));
    sound.play();
    settings->setWaterSoundEnabled(false);
    sound.play();
    sound.preview();
    // The first play and the preview are heard; the play in between is dropped because the sound
    // is switched off.
    EXPECT_EQ(system.playedNames(), (QStringList{"Glass", "Glass"}));
}

TEST(SessionActivity, RecentInputFirstThenLogindsHint) {
    using std::chrono::milliseconds;
    using std::chrono::minutes;
    struct Case {
        std::optional<milliseconds> idle;
        std::optional<bool> hint;
        bool active;
    };
    // A known idle time decides alone: 5 minutes beats a hint of true, and 90 minutes beats a hint
    // of false. The hint, where true means idle, counts only when the idle time is unknown. With
    // neither known the user is taken to be present.
    const Case cases[] = {
        {minutes(5), std::nullopt, true}, {minutes(61), std::nullopt, false},
        {minutes(5), true, true}, // input says someone is there
        {minutes(90), false, false},      {std::nullopt, true, false},
        {std::nullopt, false, true},      {std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        FakeSessionActivity activity;
        activity.idle = c.idle;
        activity.hint = c.hint;
        EXPECT_EQ(activity.activeWithin(minutes(60)), c.active)
            << (c.idle ? c.idle->count() : -1) << " " << (c.hint ? int(*c.hint) : -1);
    }
}

} // namespace
} // namespace nimbrel
