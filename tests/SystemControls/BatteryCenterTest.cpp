// The low-power switch: it answers a click at once, goes back to the system's state when
// the system refuses, keeps in step with the system, and reads it again every 30 s.
#include "app/SystemControls/BatteryCenter.h"
#include "platform/PowerProfiles/FakePowerProfiles.h"
#include "platform/Time/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace nimbrel {
namespace {

class BatteryCenterTest : public ::testing::Test {
protected:
    ManualClock clock;
    ManualScheduler scheduler{clock};
    FakePowerProfiles profiles{true, false};
};

TEST_F(BatteryCenterTest, StartsFromTheSystemState) {
    profiles.setSystemState(true, true);
    BatteryCenter centre(profiles, scheduler);
    EXPECT_TRUE(centre.lowPower());
    EXPECT_TRUE(centre.available());
    EXPECT_EQ(profiles.refreshCount(), 0) << "no read beyond the one at creation yet";
}

TEST_F(BatteryCenterTest, SwitchFlipsAtOnceAndStaysWhenTheSystemAccepts) {
    BatteryCenter centre(profiles, scheduler);
    QSignalSpy changed(&centre, &BatteryCenter::lowPowerChanged);

    centre.setLowPower(true);
    EXPECT_TRUE(centre.lowPower()) << "before the system answers";
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(profiles.pendingRequests(), 1);
    EXPECT_TRUE(profiles.requestedState(0));

    profiles.finishRequest(true);
    EXPECT_TRUE(centre.lowPower());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(BatteryCenterTest, RefusalRestoresTheSystemStateAndReadsItAgain) {
    BatteryCenter centre(profiles, scheduler);
    QSignalSpy changed(&centre, &BatteryCenter::lowPowerChanged);

    centre.setLowPower(true);
    profiles.finishRequest(false);
    EXPECT_FALSE(centre.lowPower());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(profiles.refreshCount(), 1);

    // The fresh read brings what the system says by then.
    profiles.setSystemState(true, true);
    EXPECT_TRUE(centre.lowPower());
}

// An announcement of the old state while a request is open must not flip the switch back;
// once every request is answered, announcements rule again.
TEST_F(BatteryCenterTest, AnnouncementsWaitForOpenRequests) {
    BatteryCenter centre(profiles, scheduler);
    centre.setLowPower(true);
    profiles.setSystemState(true, true);
    profiles.setSystemState(true, false); // a stale read arriving late
    EXPECT_TRUE(centre.lowPower());

    centre.setLowPower(false);
    centre.setLowPower(true);
    profiles.finishRequest(true);
    profiles.finishRequest(true);
    EXPECT_TRUE(centre.lowPower()) << "the last request decides while one is still open";
    profiles.finishRequest(true);
    EXPECT_TRUE(centre.lowPower());

    profiles.setSystemState(true, false); // changed from elsewhere
    EXPECT_FALSE(centre.lowPower());
}

TEST_F(BatteryCenterTest, ReadsTheSystemAgainEveryThirtySeconds) {
    BatteryCenter centre(profiles, scheduler);
    scheduler.advance(std::chrono::seconds(29));
    EXPECT_EQ(profiles.refreshCount(), 0);
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_EQ(profiles.refreshCount(), 1);
    scheduler.advance(std::chrono::seconds(60));
    EXPECT_EQ(profiles.refreshCount(), 3);
}

TEST_F(BatteryCenterTest, FollowsAvailability) {
    FakePowerProfiles absent{false, false};
    BatteryCenter centre(absent, scheduler);
    QSignalSpy available(&centre, &BatteryCenter::availableChanged);
    EXPECT_FALSE(centre.available());

    absent.setSystemState(true, true);
    EXPECT_TRUE(centre.available());
    EXPECT_TRUE(centre.lowPower());
    EXPECT_EQ(available.count(), 1);
}

TEST_F(BatteryCenterTest, AnAnswerAfterTheCentreIsGoneIsIgnored) {
    auto centre = std::make_unique<BatteryCenter>(profiles, scheduler);
    centre->setLowPower(true);
    centre.reset();
    profiles.finishRequest(false); // must not touch the destroyed centre
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "the 30 s read stops with the centre";
}

} // namespace
} // namespace nimbrel
