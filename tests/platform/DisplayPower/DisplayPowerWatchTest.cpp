// The displays' sleep and wake read on a beat while watched: changes announced once, the
// starting state and failed reads announced by nothing, no reads while not watched.
#include "platform/DisplayPower/DisplayPower.h"
#include "platform/DisplayPower/FakeDisplayPowerState.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class DisplayPowerWatchTest : public ::testing::Test {
protected:
    // Sets what the next reads give and lets one beat pass; answers what was announced.
    QString step(std::optional<bool> asleep) {
        state.value = asleep;
        const qsizetype slept = sleeps.size(), woke = wakes.size();
        scheduler.advance(DisplayPowerWatch::kPollInterval);
        return QString(sleeps.size() > slept ? "slept" : "") +
               QString(wakes.size() > woke ? "woke" : "");
    }

    ManualClock clock;
    ManualScheduler scheduler{clock};
    FakeDisplayPowerState state;
    DisplayPowerWatch watch{state, scheduler};
    QSignalSpy sleeps{&watch, &DisplayPowerWatch::slept};
    QSignalSpy wakes{&watch, &DisplayPowerWatch::woke};
};

TEST_F(DisplayPowerWatchTest, AnnouncesEachChangeOnce) {
    struct Step {
        std::optional<bool> asleep;
        const char* announced;
    };
    // Watching starts with the displays on.
    watch.setWatching(true);
    const Step steps[] = {
        {false, ""},     {true, "slept"},    {true, ""},      {std::nullopt, ""}, {true, ""},
        {false, "woke"}, {std::nullopt, ""}, {true, "slept"}, {false, "woke"},    {false, ""},
    };
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(index++);
        EXPECT_EQ(step(s.asleep).toStdString(), s.announced);
    }
}

TEST_F(DisplayPowerWatchTest, TheStartingStateIsNoNews) {
    // Already asleep when watching starts, or unknown then and asleep at the first read.
    for (const std::optional<bool> start : {std::optional<bool>(true), std::optional<bool>()}) {
        state.value = start;
        watch.setWatching(true);
        EXPECT_EQ(step(true).toStdString(), "");
        EXPECT_EQ(step(false).toStdString(), "woke");
        watch.setWatching(false);
        wakes.clear();
    }
}

TEST_F(DisplayPowerWatchTest, ReadsOnlyWhileWatched) {
    scheduler.advance(std::chrono::seconds(5));
    EXPECT_EQ(state.reads, 0);
    watch.setWatching(true);
    EXPECT_TRUE(watch.watching());
    scheduler.advance(std::chrono::seconds(3));
    EXPECT_EQ(state.reads, 4); // the starting state, then one a second
    watch.setWatching(false);
    EXPECT_FALSE(watch.watching());
    // A sleep while nobody watches is never announced.
    step(true);
    scheduler.advance(std::chrono::seconds(5));
    EXPECT_EQ(state.reads, 4);
    EXPECT_TRUE(sleeps.isEmpty());
}

} // namespace
} // namespace nimbrel
