// The status corner's view-model against live settings, a manual clock and scheduler and a
// fake battery: what it shows, when it changes, and the water button.
#include "app/Island/Status/StatusCornerModel.h"
#include "app/Water/WaterTheme.h"
#include "platform/PowerSource/FakePowerSource.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;

// The fixture's clock starts on Tuesday 10 March 2026 at 09:00 UTC, 16:00 in the
// settings' time zone (UTC+7).
class StatusCornerModelTest : public test::SettingsFixture {
protected:
    // The language is fixed before the model sees the settings, so the English texts expected
    // below don't depend on the default language.
    StatusCornerModelTest() {
        settings->setLanguage(AppLang::en);
        model.setSettings(settings.get());
    }

    // Builds a time on the fixture's day in the settings' zone, so a test can name the hour the
    // user would see.
    QDateTime localTime(int h, int m, int s = 0) {
        return QDateTime(QDate(2026, 3, 10), QTime(h, m, s), QTimeZone(7 * 3600));
    }

    // The model is declared last and so destroyed first, while the settings and the battery it was
    // given still exist.
    std::unique_ptr<Settings> settings = live();
    FakePowerSource battery{BatteryReading{85, false, true}};
    StatusCornerModel model{clock, scheduler, &battery};
};

TEST_F(StatusCornerModelTest, ShowsTheItemsInTheUsersOrder) {
    // The names are the strings the view receives, not enum values. This first check also pins the
    // default order and that every item starts switched on.
    EXPECT_EQ(model.items(),
              (QStringList{"dateItem", "clockItem", "batteryItem", "bluetoothItem", "waterItem"}));

    settings->setStatusOrder({StatusItem::water, StatusItem::clock});
    EXPECT_EQ(model.items(), (QStringList{"waterItem", "clockItem"}));

    // Listing every item again first makes sure that the two missing afterwards are gone because
    // of their switches, not because of the shortened order above.
    settings->setStatusOrder(allCases<StatusItem>());
    settings->setStatusShowDate(false);
    settings->setStatusShowBluetooth(false);
    EXPECT_EQ(model.items(), (QStringList{"clockItem", "batteryItem", "waterItem"}));
}

TEST_F(StatusCornerModelTest, BatteryItemFollowsTheReading) {
    EXPECT_EQ(model.batterySymbol(), QStringLiteral("battery.75"));
    EXPECT_EQ(model.batteryText(), QStringLiteral("85%"));

    // The spy starts after the first reads, so it counts only the next reading. Level and charging
    // state change together there and must be announced as one change, not one per property.
    QSignalSpy changed(&model, &StatusCornerModel::changed);
    battery.setReading(BatteryReading{86, true, true});
    EXPECT_EQ(model.batterySymbol(), QStringLiteral("battery.100.bolt"));
    EXPECT_EQ(model.batteryText(), QStringLiteral("86%"));
    EXPECT_EQ(changed.count(), 1);

    // A desktop: no battery, no battery item, even with its switch on.
    battery.setReading(std::nullopt);
    // The item disappears because of the reading alone; the user's switch must not be written, so
    // that the item can return with the next battery.
    EXPECT_FALSE(model.items().contains(QStringLiteral("batteryItem")));
    EXPECT_TRUE(settings->statusShowBattery());

    // A source that is only polled is read again at the next tick.
    battery.setReadingSilently(BatteryReading{40, false, false});
    scheduler.advance(StatusCornerModel::idleTick);
    EXPECT_EQ(model.batterySymbol(), QStringLiteral("battery.50"));
    EXPECT_TRUE(model.items().contains(QStringLiteral("batteryItem")));
}

TEST_F(StatusCornerModelTest, ClockAndDateFollowTheClockSettingsAndTheLanguage) {
    EXPECT_EQ(model.dateText(), QStringLiteral("Tue, Mar 10"));
    // 09:00 UTC shows as 16:00 because the model converts to the settings' time zone.
    EXPECT_EQ(model.clockText(), QStringLiteral("16:00"));

    settings->setClock24Hour(false);
    EXPECT_EQ(model.clockText(), QStringLiteral("4:00 PM"));
    settings->setClockShowSeconds(true);
    EXPECT_EQ(model.clockText(), QStringLiteral("4:00:00 PM"));

    // A language change touches the date, the clock and the help text at once, yet observers must
    // hear it once.
    QSignalSpy changed(&model, &StatusCornerModel::changed);
    settings->setLanguage(AppLang::vi);
    EXPECT_EQ(model.dateText(), QStringLiteral("Th 3 10/3"));
    EXPECT_EQ(model.clockText(), QStringLiteral("4:00:00 CH"));
    EXPECT_TRUE(model.waterHelp().startsWith(QStringLiteral("Đã uống")))
        << model.waterHelp().toStdString();
    EXPECT_EQ(changed.count(), 1);

    settings->setLanguage(AppLang::de);
    EXPECT_EQ(model.dateText(), QStringLiteral("Di. 10.3."));
    settings->setLanguage(AppLang::ko);
    EXPECT_EQ(model.dateText(), QStringLiteral("3. 10. (화)"));
}

TEST_F(StatusCornerModelTest, TicksEverySecondWhileActiveAndHourlyOtherwise) {
    settings->setClockShowSeconds(true);
    // The model starts inactive, so the slow tick applies even with seconds switched on.
    EXPECT_EQ(model.tickInterval(), StatusCornerModel::idleTick);

    // Inactive: the clock stays at the last tick, also when settings change meanwhile.
    scheduler.advance(59min);
    // By now the manual clock stands at 16:59, but the recalculation a settings change causes must
    // reuse the moment of the last tick. Otherwise the shown time would jump whenever some setting
    // changes.
    settings->setStatusShowDate(false);
    EXPECT_EQ(model.clockText(), QStringLiteral("16:00:00"));
    scheduler.advance(1min);
    EXPECT_EQ(model.clockText(), QStringLiteral("17:00:00"));

    // Becoming active starts a tick series at once.
    scheduler.advance(30s);
    // Activation reads the clock immediately instead of waiting for the first tick, so the half
    // minute since 17:00 shows at once.
    model.setActive(true);
    EXPECT_EQ(model.tickInterval(), StatusCornerModel::activeTick);
    EXPECT_EQ(model.clockText(), QStringLiteral("17:00:30"));
    scheduler.advance(1s);
    EXPECT_EQ(model.clockText(), QStringLiteral("17:00:31"));
    // 999 ms and then 1 ms pin the edge of the interval: nothing moves before the full second has
    // passed.
    scheduler.advance(999ms);
    EXPECT_EQ(model.clockText(), QStringLiteral("17:00:31"));
    scheduler.advance(1ms);
    EXPECT_EQ(model.clockText(), QStringLiteral("17:00:32"));

    model.setActive(false);
    // Leaving the active state must replace the pending one-second tick. If it stayed beside the
    // hourly one, each switch would add another running series.
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "one series of ticks at a time";
    // The hourly wait starts afresh at the switch.
    EXPECT_EQ(scheduler.nextDelay(), std::optional(StatusCornerModel::idleTick));
}

TEST_F(StatusCornerModelTest, WaterStartsFromZeroAfterMidnight) {
    // Active, so that ticks come every second; an inactive model would not notice midnight until
    // its next hourly tick.
    model.setActive(true);
    clock.setWall(localTime(23, 59, 30));
    // The amount only counts together with its date, so both are stored, with the date 30 seconds
    // before midnight.
    settings->setWaterConsumedDate(clock.now());
    settings->setWaterConsumedML(750);
    EXPECT_EQ(model.waterConsumed(), 750);
    EXPECT_EQ(model.waterText(), QStringLiteral("750ml"));

    // Midnight passes; no drink logged yet, the stored amount is yesterday's.
    scheduler.advance(1min);
    // The zero is worked out on reading. The stored 750 stays untouched when the day turns, so
    // nothing has to run at midnight to reset it.
    EXPECT_EQ(settings->waterConsumedML(), 750);
    EXPECT_EQ(model.waterConsumed(), 0);
    EXPECT_EQ(model.waterText(), QStringLiteral("0ml"));
    EXPECT_DOUBLE_EQ(model.waterFraction(), 0.0);

    // The first drink of the new day starts from the counted 0, not the stored 750: 250, not 1000.
    // The second then adds up to 500, which needs the first to have stored the new date along with
    // the amount.
    model.logWaterDrink();
    EXPECT_EQ(model.waterConsumed(), 250);
    EXPECT_EQ(model.waterText(), QStringLiteral("250ml"));
    model.logWaterDrink();
    EXPECT_EQ(model.waterConsumed(), 500);
}

TEST_F(StatusCornerModelTest, WaterFractionHelpAndColour) {
    settings->setWaterConsumedDate(clock.now());
    settings->setWaterConsumedML(500);
    // 500 of the default goal of 2000.
    EXPECT_DOUBLE_EQ(model.waterFraction(), 0.25);
    EXPECT_EQ(model.waterHelp(),
              QStringLiteral("Drank 500/2000 ml today · Tap to add a glass (250 ml)"));

    settings->setWaterConsumedML(2500);
    EXPECT_DOUBLE_EQ(model.waterFraction(), 1.25);

    // With no goal the fraction is 0 whatever was drunk, while the help text still prints the real
    // numbers, 2500/0.
    settings->setWaterDailyGoalML(0);
    EXPECT_DOUBLE_EQ(model.waterFraction(), 0.0);
    settings->setWaterPerDrinkML(300);
    EXPECT_EQ(model.waterHelp(),
              QStringLiteral("Drank 2500/0 ml today · Tap to add a glass (300 ml)"));

    settings->setWaterTheme(WaterTheme::rose);
    EXPECT_EQ(model.waterColor(), waterAccent(WaterTheme::rose));
}

TEST_F(StatusCornerModelTest, AnnouncesOnlyRealChanges) {
    // Three things that must each stay silent share one count, so a failure says that one of them
    // announced something but not which.
    QSignalSpy changed(&model, &StatusCornerModel::changed);
    battery.setReading(BatteryReading{85, false, true}); // the same reading again
    settings->setPanelWidth(300);                        // a setting the corner ignores
    scheduler.advance(30s);                              // inactive: no tick yet
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(StatusCornerModelTest, SettingsGoneShowsNothing) {
    // The settings are destroyed while the model still knows them. The tick that follows must cope
    // with that, and the item list must become empty instead of keeping its last content.
    settings.reset();
    scheduler.advance(StatusCornerModel::idleTick);
    EXPECT_TRUE(model.items().isEmpty());
    // There is no result to compare; the test passes when the call returns without touching the
    // destroyed settings.
    model.logWaterDrink(); // nothing to log into
}

} // namespace
} // namespace nimbrel
