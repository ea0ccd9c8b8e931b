/*
 * Triggers peeks, the brief showings of an island, and checks which ones appear, how long they
 * last, what they carry and which sounds they play. Input reaches the controller by direct calls,
 * through settings whose changes it reacts to, or through the faked battery and user presence.
 * Time passes only when a test calls advance, so an end can be checked to a tenth of a second.
 * Peeks share one deadline held by the controller, so a test lets an earlier peek run out before
 * it expects none to be showing.
 */
#include "tests/Shell/ShellFixture.h"

#include "app/Localization/L10n.h"

#include <gtest/gtest.h>

namespace nimbrel::test {
namespace {

using SettingsValues::PanelTab;
using SettingsValues::PeekKind;
using Spring = IslandSpring::Kind;

class PeekTest : public ShellFixture {
protected:
    // The result is dropped: the call is made so that the controller has been asked for before any
    // test body runs. Several tests, such as the one for the agent test ping, only change settings
    // and rely on the controller reacting.
    PeekTest() { controller(); }
    bool peeking() { return island().peeking(); }
};

// The water peek runs until 10 s. The music peek starts at 2 s and alone would be over by 5.5 s,
// yet the island stays open until 2 + 7.9 + 0.1 = 10 s. The newer peek replaces the kind at once
// but not the later end.
TEST_F(PeekTest, LaterPeeksNeverShortenTheSharedDeadline) {
    controller().triggerWaterPeek(true);
    advance(2);
    controller().noteTrack("Music|B|A|C", "B");
    controller().noteTrack("Music|B2|A|C", "B2"); // the first title only seeds
    EXPECT_EQ(island().peekKind(), PeekKind::music);
    advance(7.9); // 9.9 s after the water peek
    EXPECT_TRUE(peeking());
    advance(0.1);
    EXPECT_FALSE(peeking());
    EXPECT_EQ(island().spring(), Spring::liquidClose);
    EXPECT_EQ(island().peekKind(), PeekKind::music) << "the kind stays until the next peek";
    EXPECT_EQ(controller().peekTimeLeft(), std::nullopt);

    // A longer peek pushes the end out.
    controller().triggerChargePeek(50, false, false); // 3 s
    // The charge peek would end at 3 s. The agent peek starts at 1 s and lasts 6 s, so the shared
    // end moves to 7 s: still open at 6.9 s, closed at 7 s.
    advance(1);
    controller().triggerAgentPeek(AgentState::waiting, {}, {}); // 6 s
    advance(5.9);
    EXPECT_TRUE(peeking());
    advance(0.1);
    EXPECT_FALSE(peeking());
}

TEST_F(PeekTest, DeadlineIgnoresWallClockChanges) {
    controller().triggerPeek();
    // Only the wall clock jumps here; the peek's end is measured in the time that advance lets
    // pass.
    clock.setWall(clock.now().addDays(1));
    advance(3.5);
    EXPECT_FALSE(peeking());
}

TEST_F(PeekTest, MusicPeeksOnEveryNewKeyAfterTheFirstTitle) {
    controller().noteTrack("Music|A|X|Y", "A"); // already playing at start: seeds only
    EXPECT_FALSE(peeking());
    controller().noteTrack("Music|A|X|Y", "A"); // repeated key dropped
    EXPECT_FALSE(peeking());
    // Moves away from the nook tab so that the check below proves the peek itself brings the
    // island back to it.
    island().setTab(PanelTab::bluetooth);
    // Title and artist stay the same and only the last part of the key differs, which is enough:
    // the whole key is compared, not the title.
    controller().noteTrack("Music|A|X|Other album", "A");
    EXPECT_TRUE(peeking());
    EXPECT_EQ(island().tab(), PanelTab::nook);
    EXPECT_EQ(island().spring(), Spring::liquid);
    advance(3.5);
    EXPECT_FALSE(peeking());

    // This key replaces the remembered one without a peek, so the same track counts as new when it
    // returns. The seeding is not undone, or the next call would stay silent.
    controller().noteTrack("Music|||", ""); // player stopped
    EXPECT_FALSE(peeking());
    controller().noteTrack("Music|A|X|Other album", "A"); // the same track comes back
    EXPECT_TRUE(peeking());
    // Lets the peek end, so that the last check cannot be met by one left over.
    advance(3.5);

    settings->setPeekOnTrackChange(false);
    controller().noteTrack("Spotify|A|X|Y", "A");
    EXPECT_FALSE(peeking());
}

TEST_F(PeekTest, EmptyTitleDoesNotSeed) {
    // Had this call counted as the seed, the next one would bring a new key and peek.
    controller().noteTrack("Music|||", "");
    controller().noteTrack("Music|A||", "A");
    EXPECT_FALSE(peeking()) << "the first real title still only seeds";
}

// One battery reading and what it must cause. The percent, full and unplugged values are compared
// only when a peek is expected, so they are mere fillers in the other rows; the sound is checked
// in each row.
struct ChargeStep {
    std::optional<BatterySample> reading;
    bool peeks;
    int percent;
    bool full;
    bool unplugged;
    bool sound;
};

TEST_F(PeekTest, ChargeRules) {
    settings->setChargeNotifyOnUnplug(false);
    // The order of the rows matters, because the controller judges a reading against what it
    // recorded before. 100 % on power peeks after 99 %, and again after a spell off power, but not
    // after another 100 % on power.
    const std::vector<ChargeStep> steps = {
        {BatterySample{42, false}, false, 0, false, false, false}, // first reading: recorded
        {BatterySample{42, true}, true, 42, false, false, true},   // connected at 42 %
        {BatterySample{43, false}, false, 0, false, false, false}, // removed: gated off
        {BatterySample{99, true}, true, 99, false, false, true},   // connected again
        {BatterySample{100, true}, true, 100, true, false, true},  // full, once
        {BatterySample{100, true}, false, 0, false, false, false}, // stays full
        {std::nullopt, false, 0, false, false, false},             // no reading: nothing
        {BatterySample{100, false}, false, 0, false, false, false},
        {BatterySample{100, true}, true, 100, true, false, true}, // connected at 100 %: once
        {BatterySample{100, true}, false, 0, false, false, false},
    };
    int step = 0;
    for (const ChargeStep& s : steps) {
        // A charge peek lasts 3 s, so 5 s clears it. The new reading is set only afterwards: a
        // periodic check that falls into this wait still sees the previous row's reading, which is
        // already recorded.
        advance(5); // any earlier peek is over
        ASSERT_FALSE(peeking());
        systemSound.clear();
        battery = s.reading;
        controller().checkCharge();
        EXPECT_EQ(peeking(), s.peeks) << "step " << step;
        if (s.peeks) {
            EXPECT_EQ(island().peekKind(), PeekKind::charge);
            EXPECT_EQ(island().chargePercent(), s.percent) << "step " << step;
            EXPECT_EQ(island().chargeFull(), s.full) << "step " << step;
            EXPECT_EQ(island().chargeUnplugged(), s.unplugged) << "step " << step;
            EXPECT_EQ(island().spring(), Spring::chargePop);
        }
        EXPECT_EQ(systemSound.playedNames(),
                  s.sound ? QStringList{QStringLiteral("Hero")} : QStringList())
            << "step " << step;
        ++step;
    }
}

TEST_F(PeekTest, UnplugPeeksSilentlyWhenAsked) {
    settings->setChargeNotifyOnUnplug(true);
    battery = BatterySample{60, true};
    // The first reading is only recorded, so the peek below can come only from the unplugging.
    controller().checkCharge();
    battery = BatterySample{60, false};
    controller().checkCharge();
    EXPECT_TRUE(peeking());
    EXPECT_TRUE(island().chargeUnplugged());
    EXPECT_TRUE(systemSound.playedNames().isEmpty());
}

TEST_F(PeekTest, ChangesWhileNotificationsAreOffAreRecorded) {
    settings->setChargeNotifyEnabled(false);
    battery = BatterySample{30, false};
    controller().checkCharge();
    battery = BatterySample{30, true};
    // The connection is noted although nothing is shown. Without that, the check after switching
    // notifications back on would announce it late.
    controller().checkCharge();
    settings->setChargeNotifyEnabled(true);
    controller().checkCharge();
    EXPECT_FALSE(peeking());
}

// A battery is read every ten seconds; without one nothing is read until the power source
// announces a change (which checks the charge), and from then on every ten seconds.
TEST_F(PeekTest, BatteryIsCheckedEveryTenSeconds) {
    EXPECT_FALSE(controller().readsBattery()) << "no battery, nothing to look at";
    battery = BatterySample{30, false};
    controller().checkCharge(); // the power source found a battery
    advance(10);
    // Changed just after a periodic read, so the controller learns of it a full ten seconds later
    // and not at 9.9 s.
    battery = BatterySample{30, true};
    advance(9.9);
    EXPECT_FALSE(peeking());
    advance(0.1);
    EXPECT_TRUE(peeking());
    EXPECT_TRUE(controller().readsBattery());
    battery.reset();
    advance(10);
    EXPECT_FALSE(controller().readsBattery()) << "the battery went";
}

TEST_F(PeekTest, ChargeTestUsesTheReadingOr80AndTheCustomSound) {
    // The test is triggered by a change of this number, so adding one to the stored value is sure
    // to set it off. No battery is set yet, hence the 80 % below.
    settings->setChargeTestPing(settings->chargeTestPing() + 1);
    EXPECT_TRUE(peeking());
    EXPECT_EQ(island().chargePercent(), 80);
    EXPECT_EQ(systemSound.playedNames(), QStringList{"Hero"});

    advance(3);
    systemSound.clear();
    battery = BatterySample{64, false};
    settings->setChargeSoundPath("/sounds/ding.wav");
    settings->setChargeTestPing(settings->chargeTestPing() + 1);
    EXPECT_EQ(island().chargePercent(), 64);
    EXPECT_EQ(playedFiles, QStringList{"/sounds/ding.wav"});
    EXPECT_TRUE(systemSound.playedNames().isEmpty());

    // A file that cannot be played falls back to the named sound; the switch silences both.
    settings->setChargeSoundPath("/sounds/ding.mp3");
    settings->setChargeTestPing(settings->chargeTestPing() + 1);
    EXPECT_EQ(systemSound.playedNames(), QStringList{"Hero"});
    systemSound.clear();
    settings->setChargeSoundEnabled(false);
    settings->setChargeTestPing(settings->chargeTestPing() + 1);
    EXPECT_TRUE(systemSound.playedNames().isEmpty());
}

TEST_F(PeekTest, WaterTimerFollowsItsSettings) {
    EXPECT_FALSE(controller().waterTimerRunning());
    settings->setWaterAutoLog(true);
    settings->setWaterIntervalMinutes(0); // counts as one minute
    settings->setWaterReminderEnabled(true);
    const qint64 before = settings->waterConsumedML();
    advance(59.9);
    EXPECT_FALSE(peeking());
    advance(0.1);
    EXPECT_TRUE(peeking());
    EXPECT_EQ(island().peekKind(), PeekKind::water);
    EXPECT_GT(settings->waterConsumedML(), before);
    EXPECT_EQ(systemSound.playedNames(), QStringList{"Submarine"});

    // A change of the interval restarts the countdown.
    advance(10);
    // Ten seconds of the old minute have passed and the first peek is over. If those seconds still
    // counted, the reminder would come after 110 s and be showing at 119 s; a fresh countdown
    // brings it at 120 s.
    settings->setWaterIntervalMinutes(2);
    advance(119);
    EXPECT_FALSE(peeking());
    advance(1);
    EXPECT_TRUE(peeking());

    settings->setWaterReminderEnabled(false);
    EXPECT_FALSE(controller().waterTimerRunning());
}

TEST_F(PeekTest, WaterTestPeeksWithoutLoggingWhileTheReminderIsOff) {
    settings->setWaterAutoLog(true);
    const qint64 before = settings->waterConsumedML();
    settings->setWaterTestPing(1);
    EXPECT_TRUE(peeking());
    EXPECT_EQ(systemSound.playedNames(), QStringList{"Submarine"});
    EXPECT_EQ(settings->waterConsumedML(), before);
    advance(9.9);
    EXPECT_TRUE(peeking());
    // A due reminder while switched off does nothing.
    controller().triggerWaterPeek(false);
    EXPECT_EQ(settings->waterConsumedML(), before);
}

TEST_F(PeekTest, WaterAutoLogCountsOnlyWhileTheUserIsThere) {
    std::vector<std::chrono::milliseconds> asked;
    bool present = false;
    // Both locals are captured by reference: each question is recorded, and changing the flag
    // later in the test changes the answer.
    userActiveWithin = [&](std::chrono::milliseconds window) {
        asked.push_back(window);
        return present;
    };
    settings->setWaterAutoLog(true);
    settings->setWaterIntervalMinutes(30);
    settings->setWaterReminderEnabled(true);
    const qint64 before = settings->waterConsumedML();

    // Nobody there (overnight): the reminder still shows, but no drink is logged.
    advance(30 * 60);
    EXPECT_TRUE(peeking());
    EXPECT_EQ(settings->waterConsumedML(), before);
    ASSERT_EQ(asked.size(), 1u);
    // "There" means input since the previous reminder.
    EXPECT_EQ(asked.front(), std::chrono::minutes(30));

    present = true;
    advance(30 * 60);
    EXPECT_EQ(settings->waterConsumedML(), before + settings->waterPerDrinkML());

    // The test reminder never asks and never logs.
    settings->setWaterTestPing(settings->waterTestPing() + 1);
    // Two due reminders asked once each; the test ping added no third question.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(settings->waterConsumedML(), before + settings->waterPerDrinkML());
}

TEST_F(PeekTest, AgentAlertsFollowTheirSwitches) {
    // The switch for the alert's own state silences it altogether, while the text and sound
    // switches each remove just their half: with text off, a waiting alert still plays its sound.
    struct Case {
        const char* name;
        AgentState state;
        bool onDone, onWaiting, text, sound;
        bool peeks;
        QStringList sounds;
    };
    const Case cases[] = {
        {"done", AgentState::done, true, true, true, true, true, {"Glass"}},
        {"done off", AgentState::done, false, true, true, true, false, {}},
        {"waiting", AgentState::waiting, true, true, true, true, true, {"Funk"}},
        {"waiting off", AgentState::waiting, true, false, true, true, false, {}},
        {"text off", AgentState::waiting, true, true, false, true, false, {"Funk"}},
        {"sound off", AgentState::done, true, true, true, false, true, {}},
    };
    for (const Case& c : cases) {
        // Longer than the 6 s of an agent peek, so no case inherits an open island from the one
        // before.
        advance(10);
        systemSound.clear();
        settings->setAgentNotifyOnDone(c.onDone);
        settings->setAgentNotifyOnWaiting(c.onWaiting);
        settings->setAgentTextNotifEnabled(c.text);
        settings->setAgentSoundEnabled(c.sound);
        controller().handleAgentAlert(
            {std::nullopt, QStringLiteral("Finished"), QStringLiteral("")}, c.state);
        EXPECT_EQ(peeking(), c.peeks) << c.name;
        EXPECT_EQ(systemSound.playedNames(), c.sounds) << c.name;
        if (c.peeks) {
            EXPECT_EQ(island().agentPeekTitle(), QStringLiteral("Finished")) << c.name;
            EXPECT_EQ(island().agentPeekProject(), std::nullopt) << c.name;
        }
    }
}

TEST_F(PeekTest, AgentTestPlaysTheWaitingSoundEvenWhenSilenced) {
    settings->setAgentSoundEnabled(false);
    settings->setAgentTestPing(1);
    EXPECT_TRUE(peeking());
    EXPECT_EQ(island().agentPeekState(), AgentState::waiting);
    EXPECT_EQ(island().agentPeekTitle(), L("agent.test.title"));
    EXPECT_EQ(island().agentPeekProject(), QStringLiteral("my-project"));
    // An ordinary alert is silent with this switch off; the test plays its sound regardless.
    EXPECT_EQ(systemSound.playedNames(), QStringList{"Funk"});
    advance(5.9);
    EXPECT_TRUE(peeking());
    advance(0.1);
    EXPECT_FALSE(peeking());
}

TEST_F(PeekTest, PokemonPeekClosesWhenASwitchGoesOff) {
    settings->setPokemonPopupTestPing(1);
    EXPECT_TRUE(peeking());
    // The extra parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    EXPECT_EQ(island().pokemonPeek(), (PeekPokemon{25, false}));
    EXPECT_TRUE(island().pokemonPeekIsPreview());
    // No time passes before the checks: the switch closes the peek and clears its Pokemon at once,
    // without waiting for the deadline.
    settings->setPokemonCatchPopupEnabled(false);
    EXPECT_FALSE(peeking());
    EXPECT_EQ(island().pokemonPeek(), std::nullopt);

    // Captures are gated by the same switches; a music peek is not touched by them.
    controller().pokemonCaptured({7, true});
    EXPECT_FALSE(peeking());
    controller().triggerPeek();
    settings->setPokemonEnabled(false);
    EXPECT_TRUE(peeking());
}

TEST_F(PeekTest, PendingEndActsOnRebuiltIslands) {
    moveTo(kTopCentre);
    island().setLocked(true);
    controller().triggerWaterPeek(true);
    // New screens replace the islands, and the new ones start without the hover, lock and peek of
    // the old.
    screens.setScreens({mainScreen(), rightScreen()});
    EXPECT_FALSE(island(0).hovering() || island(0).locked() || island(0).peeking());
    // The peek reaches both new islands. The end still pending from the water peek, 10 s after it
    // began, must close these and not the islands it was set for.
    controller().triggerPeek();
    EXPECT_TRUE(island(1).peeking());
    advance(10);
    EXPECT_FALSE(island(0).peeking() || island(1).peeking());
}

} // namespace
} // namespace nimbrel::test
