// The General tab's rules and its live preview's geometry.
#include "app/Localization/CurrentLanguage.h"
#include "app/SettingsWindow/GeneralPaneModel.h"
#include "app/SettingsWindow/GeneralPreviewModel.h"
#include "app/SystemControls/Battery/HelperRunner.h"
#include "app/SystemControls/BatteryCenter.h"
#include "platform/PowerProfiles/FakePowerProfiles.h"
#include "platform/Process/FakeProcessRunner.h"
#include "tests/Settings/SettingsFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace nimbrel {
namespace {

// Drives the General tab's model and its preview model over a live Settings object from the shared
// fixture. The tests act either through the model's setters, checking what lands in the settings,
// or on the settings, checking what the models derive from them. The battery tests put a
// BatteryCenter between the two, fed by fakes, so a helper's answer or a new battery reading has
// to travel through the centre to the pane's changed signal. The preview tests change nothing
// through the preview; they set widths, slots and clock times and compare scales, box heights and
// read-outs worked out by hand.
class GeneralPaneTest : public test::SettingsFixture {
protected:
    GeneralPaneTest() { general.setSettings(settings.get()); }

    // Declared before the model: members are built in order and destroyed in reverse, so the
    // settings exist when the constructor body hands them over and outlive the model that keeps
    // using them.
    std::unique_ptr<Settings> settings = live();
    GeneralPaneModel general;
};

// The text is the distance from the base width, here 235, rounded to whole pixels. 235.5 is half a
// pixel above and gives +1, 234.5 half below and gives -1. 234.6 rounds to nothing and must read
// "0 px", without a minus sign.
TEST(OffsetReadout, RoundsHalvesAwayFromZeroAndNeverFails) {
    const struct {
        double value;
        // Null means the digits are not compared, only the plus sign and the unit. NaN and
        // infinity have no number to show, so a dash takes its place.
        const char* text;
    } rows[] = {
        {240, "+5 px"},
        {235, "0 px"},
        {230, "-5 px"},
        {235.5, "+1 px"},
        {234.5, "-1 px"},
        {234.6, "0 px"},
        {235.4, "0 px"},
        {1e300, nullptr},
        {std::numeric_limits<double>::quiet_NaN(), "– px"},
        {std::numeric_limits<double>::infinity(), "– px"},
    };
    for (const auto& row : rows) {
        const QString text = GeneralPaneModel::offsetText(row.value, 235);
        // 1e300 lands here. It fits no built-in integer type, so converting it unchecked would be
        // undefined behaviour; the test asks only that a well-formed positive offset comes back.
        if (row.text)
            EXPECT_EQ(text, QString::fromUtf8(row.text)) << row.value;
        else
            EXPECT_TRUE(text.startsWith(QLatin1Char('+')) && text.endsWith(QStringLiteral(" px")))
                << text.toStdString();
    }
}

TEST_F(GeneralPaneTest, TheOpeningModeChoosesItsFooter) {
    EXPECT_EQ(general.activityFooterKey(), QStringLiteral("general.hoverFooter"));
    // The setter takes the enum as an int. The footer key is worked out from the stored mode, so
    // it must change with no further call.
    general.setActivateMode(int(ActivateMode::click));
    EXPECT_EQ(settings->activateMode(), ActivateMode::click);
    EXPECT_EQ(general.activityFooterKey(), QStringLiteral("general.clickFooter"));
}

// The two kinds of picker speak different numbers: the language setter takes a position in
// languages(), the slot setters take the value of the CompactSlot enum.
TEST_F(GeneralPaneTest, PickersListEveryCaseInOrder) {
    ASSERT_EQ(general.languages().size(), 10);
    EXPECT_EQ(general.languages().at(7).toMap().value("label").toString(),
              QStringLiteral("🇩🇪  Deutsch"));
    general.setLanguageIndex(7);
    EXPECT_EQ(settings->language(), AppLang::de);
    // The language must reach the global currentAppLang() as well as the settings, because texts
    // looked up through it do not see this Settings object.
    EXPECT_EQ(currentAppLang(), AppLang::de);

    const QVariantList choices = general.compactSlots();
    ASSERT_EQ(choices.size(), 7);
    EXPECT_EQ(choices.first().toMap().value("labelKey"), QStringLiteral("config.slot.none"));
    EXPECT_EQ(choices.last().toMap().value("labelKey"),
              QStringLiteral("config.slot.systemMonitor"));
    general.setCompactSlotRight(int(CompactSlot::ticker));
    EXPECT_EQ(settings->compactSlotRight(), CompactSlot::ticker);
    // The refused value leaves the slot as it was. Nothing above has touched the left slot, so it
    // still holds clock, its default.
    general.setCompactSlotLeft(99); // no such slot
    EXPECT_EQ(settings->compactSlotLeft(), CompactSlot::clock);
}

// A percentage of 100 stands for no limit. With no limiter set, the switch must not store anything
// lower, or the settings would hold a limit that nothing enforces.
TEST_F(GeneralPaneTest, ChargeLimitWithoutALimiterOffersNothing) {
    EXPECT_FALSE(general.supportsChargeLimit());
    EXPECT_EQ(general.batteryFooterKey(), QStringLiteral("general.batteryFooterNoLimit"));
    general.setChargeLimitOn(true);
    EXPECT_EQ(settings->chargeLimitPercent(), 100);
}

TEST_F(GeneralPaneTest, ChargeLimitSwitchAndLevels) {
    int applied = 0;
    int ticks = 0;
    // The three callbacks say in turn whether a limit is supported, that one is to be applied, and
    // what the test counts as ticks. The counters are captured by reference, so they must stay
    // alive for as long as the model may call them.
    general.setChargeLimiter({[] { return true; }, [&] { ++applied; },
                              [&] {
                                  ++ticks;
                              }});
    EXPECT_EQ(general.batteryFooterKey(), QStringLiteral("general.batteryFooter"));
    EXPECT_FALSE(general.chargeLimitOn());

    general.setChargeLimitOn(true);
    // Switching on from 100 picks 80, which is the level at index 2; index 0 is 60. The switch and
    // the level are both read back from this one stored percentage.
    EXPECT_EQ(settings->chargeLimitPercent(), 80);
    EXPECT_EQ(general.chargeLevelIndex(), 2);
    EXPECT_EQ(applied, 1);

    general.setChargeLevelIndex(0);
    EXPECT_EQ(settings->chargeLimitPercent(), 60);
    EXPECT_EQ(applied, 2);

    general.setChargeLimitOn(false);
    EXPECT_EQ(settings->chargeLimitPercent(), 100);
    // Checked only after all three actions, so it fixes the total: switching on, choosing a level
    // and switching off tick once between them.
    EXPECT_EQ(ticks, 1);

    // A stored limit that is not one of the levels: on, with no level chosen.
    settings->setChargeLimitPercent(85);
    // 85 differs from 100, so the switch reads on, but it matches no level, so the index is -1
    // rather than the nearest one.
    EXPECT_TRUE(general.chargeLimitOn());
    EXPECT_EQ(general.chargeLevelIndex(), -1);
}

TEST_F(GeneralPaneTest, ChargeLimitFollowsTheBatteryCentre) {
    // A battery that can stop charging, sudo, no pkexec, and the helper installed before:
    // nothing to offer until the helper has answered.
    FakePowerProfiles profiles{true, false};
    FakeProcessRunner runner;
    // The helper is asked for its version through sudo, with -n so that sudo fails instead of
    // prompting for a password. The fake answers exit code 0 and "1".
    runner.script({QStringLiteral("/usr/bin/sudo"), QStringLiteral("-n"),
                   QStringLiteral("/usr/local/libexec/nbsmc"), QStringLiteral("version")},
                  ProcessResult::exited(0, "1\n"));
    // Holding the answer back keeps the centre in its waiting state long enough to check what the
    // pane says before the helper is ready.
    runner.holdResults(true);
    BatteryCenter::ChargeControl charge;
    charge.readInhibit = [] {
        return std::optional<std::uint32_t>(0);
    };
    charge.hasInhibitKey = true;
    charge.helper = std::make_unique<HelperRunner>(
        HelperRunner::Deps{runner, HelperPaths{}, [] { return QStringLiteral("ann"); },
                           [](const QString&) { return true; },
                           [](const QString& path) {
                               // Only sudo's path is reported as present, which leaves it as the
                               // one way to run the helper with more rights.
                               return path == QLatin1String("/usr/bin/sudo");
                           }});
    // The charge control must be moved: it owns the helper through a unique_ptr and cannot be
    // copied. The centre is declared after the profiles and the runner, so it is destroyed before
    // them.
    BatteryCenter centre(profiles, scheduler, std::move(charge));
    centre.setSettings(settings.get());

    general.setBattery(&centre);
    EXPECT_EQ(general.battery(), &centre);
    EXPECT_FALSE(general.supportsChargeLimit());
    // This key differs from the one used when no limit is possible at all: here the battery could
    // be limited, and only the helper is lacking.
    EXPECT_EQ(general.batteryFooterKey(), QStringLiteral("general.batteryFooterNoHelper"));

    // Made after setBattery, so the signals counted come from the helper's answer and not from
    // attaching the centre.
    QSignalSpy changed(&general, &GeneralPaneModel::changed);
    runner.releaseResults();
    // Runs the event loop until the answer has been handled, for at most 60 seconds. The assert
    // stops the test there, since the checks below would otherwise fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre.helperReady(); }, 60000));
    EXPECT_GT(changed.count(), 0);
    EXPECT_TRUE(general.supportsChargeLimit());
    EXPECT_EQ(general.batteryFooterKey(), QStringLiteral("general.batteryFooter"));

    // Switching on stores the first limit.
    runner.holdResults(false);
    general.setChargeLimitOn(true);
    EXPECT_EQ(settings->chargeLimitPercent(), 80);

    // Anything but a battery centre offers nothing.
    QObject other;
    // The setter accepts any QObject. One of another type must also drop the centre set before;
    // keeping it would leave the charge limit on offer.
    general.setBattery(&other);
    EXPECT_EQ(general.battery(), nullptr);
    EXPECT_FALSE(general.supportsChargeLimit());
    EXPECT_EQ(general.batteryFooterKey(), QStringLiteral("general.batteryFooterNoLimit"));
}

// A desktop machine: the battery section says why its items are empty, and a battery slot
// gets a note; a battery found at the next reading ends both.
TEST_F(GeneralPaneTest, WithoutABatteryTheSectionAndTheSlotNoteSayWhy) {
    FakePowerProfiles profiles{true, false};
    std::optional<BatteryReading> reading;
    BatteryCenter::ChargeControl charge;
    // The lambda captures the variable by reference, so assigning to it later is all it takes to
    // plug in a battery. An empty optional means that none was found.
    charge.battery = [&reading] {
        return reading;
    };
    BatteryCenter centre(profiles, scheduler, std::move(charge));
    general.setBattery(&centre);
    EXPECT_TRUE(general.batteryMissing());
    EXPECT_EQ(general.batteryFooterKey(), QStringLiteral("general.batteryFooterNoBattery"));

    // The note needs both the small island switched on and a battery in either slot. In the last
    // row the battery slot is set but the island is off, so nobody would see it empty.
    const struct {
        bool compact;
        CompactSlot left, right;
        bool note;
    } rows[] = {
        {true, CompactSlot::clock, CompactSlot::battery, true},
        {true, CompactSlot::battery, CompactSlot::none, true},
        {true, CompactSlot::clock, CompactSlot::weather, false},
        {false, CompactSlot::clock, CompactSlot::battery, false},
    };
    for (const auto& row : rows) {
        settings->setCompactIslandEnabled(row.compact);
        settings->setCompactSlotLeft(row.left);
        settings->setCompactSlotRight(row.right);
        EXPECT_EQ(general.batterySlotEmpty(), row.note)
            << row.compact << ' ' << int(row.left) << ' ' << int(row.right);
    }

    // The last row left the island off. It is switched on again so that the note is showing before
    // the battery turns up, and its end can be seen.
    settings->setCompactIslandEnabled(true);
    settings->setCompactSlotRight(CompactSlot::battery);
    QSignalSpy changed(&general, &GeneralPaneModel::changed);
    reading = BatteryReading{64, false, true};
    // The centre reads the battery again at this interval. Moving the fake scheduler forward by
    // exactly that much triggers the reading without any waiting.
    scheduler.advance(BatteryCenter::rereadInterval);
    EXPECT_GT(changed.count(), 0);
    EXPECT_FALSE(general.batteryMissing());
    EXPECT_FALSE(general.batterySlotEmpty());
    // The battery is there now, but this charge control has neither helper nor inhibit key, so the
    // footer moves on to "no limit" and not to the full text.
    EXPECT_EQ(general.batteryFooterKey(), QStringLiteral("general.batteryFooterNoLimit"));
}

TEST_F(GeneralPaneTest, ExtraWidthPreviewFollowsTheDrag) {
    general.previewWhileEditing(true);
    EXPECT_TRUE(settings->forcePreviewOpen());
    general.previewWhileEditing(false);
    EXPECT_FALSE(settings->forcePreviewOpen());
}

TEST_F(GeneralPaneTest, ResetStoresTheDefaultsLoadsThemAndKeepsTheUnstoredSettings) {
    // The reset takes its language from the system's preference; setting it here keeps the result
    // from depending on the machine that runs the test.
    qputenv("LANGUAGE", "en_US");
    // The values set here and below differ from their defaults, so each one shows whether the
    // reset reached it.
    settings->setLanguage(AppLang::de);
    settings->setCollapsedWidth(300);
    settings->setEqEnabled(true);
    settings->setNookOrder({NookWidget::clock, NookWidget::music});
    // Never stored: they must stay as they are.
    settings->setForcePreviewOpen(true);
    settings->setWeatherTestMode(true);
    settings->setWeatherTestCode(61);
    defaults.setValue(QStringLiteral("welcome.seen.v1"), true);
    int notified = 0;
    // Connected after the width was set to 300, so the one notification expected later can only be
    // the reset's own.
    QObject::connect(settings.get(), &Settings::collapsedWidthChanged, [&] { ++notified; });

    general.resetToDefaults();

    // The document now holds the defaults …
    const QVariantMap stored = storedDocument();
    EXPECT_EQ(stored.value("collapsedWidth").toDouble(), 235);
    EXPECT_EQ(stored.value("language").toString(), QStringLiteral("en"));
    // … the live model took them at once, announcing the change …
    EXPECT_EQ(settings->collapsedWidth(), 235);
    EXPECT_FALSE(settings->eqEnabled());
    EXPECT_EQ(settings->nookOrder().size(), 9);
    EXPECT_EQ(notified, 1);
    // … the language follows the system's preferred one, and the texts with it …
    EXPECT_EQ(settings->language(), AppLang::en);
    EXPECT_EQ(currentAppLang(), AppLang::en);
    // … and what is not stored, or stored elsewhere, is untouched.
    EXPECT_TRUE(settings->forcePreviewOpen());
    EXPECT_TRUE(settings->weatherTestMode());
    EXPECT_EQ(settings->weatherTestCode(), 61);
    EXPECT_TRUE(defaults.value(QStringLiteral("welcome.seen.v1")).toBool());
}

// ---- preview ------------------------------------------------------------------------------

class GeneralPreviewTest : public test::SettingsFixture {
protected:
    // The small island starts switched off, so slot widths stay out of the numbers until a test
    // asks for them.
    GeneralPreviewTest() {
        settings->setCompactIslandEnabled(false);
        preview.setSettings(settings.get());
    }
    std::unique_ptr<Settings> settings = live();
    GeneralPreviewModel preview;
};

// The scale is the smaller of 0.62 and 252 divided by the displayed width. With one slot that
// width is 235 + 130 = 365, and 365 × 0.62 = 226.3. At 450 the scale is 252 / 450 = 0.56. The
// height of 38 shrinks by the same factor, and the box adds a fixed 28: 38 × 0.62 + 28 = 51.56.
TEST_F(GeneralPreviewTest, CollapsedMockScales) {
    const struct {
        bool compact;
        CompactSlot left, right;
        double width;
        double scale, mockWidth, mockHeight, box;
    } rows[] = {
        // Defaults with the small island off: the cap of 0.62.
        {false, CompactSlot::clock, CompactSlot::battery, 235, 0.62, 145.7, 23.56, 51.56},
        // On with one slot: the side flare of 130 widens it.
        {true, CompactSlot::clock, CompactSlot::none, 235, 0.62, 226.3, 23.56, 51.56},
        // On with no slot: as off.
        {true, CompactSlot::none, CompactSlot::none, 235, 0.62, 145.7, 23.56, 51.56},
        // Wider than 252 / 0.62: the mock is exactly 252 wide.
        {false, CompactSlot::none, CompactSlot::none, 450, 0.56, 252, 21.28, 49.28},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        settings->setCompactIslandEnabled(row.compact);
        settings->setCompactSlotLeft(row.left);
        settings->setCompactSlotRight(row.right);
        settings->setCollapsedWidth(row.width);
        EXPECT_NEAR(preview.collapsedScale(), row.scale, 1e-9);
        // The display width is unscaled and already includes the flare, so it has to be multiplied
        // to get the width on screen.
        EXPECT_NEAR(preview.collapsedDisplayWidth() * preview.collapsedScale(), row.mockWidth,
                    1e-9);
        EXPECT_NEAR(settings->collapsedHeight() * preview.collapsedScale(), row.mockHeight, 1e-9);
        EXPECT_NEAR(preview.collapsedBoxHeight(), row.box, 1e-9);
    }
    settings->setCompactIslandEnabled(true);
    settings->setCompactSlotLeft(CompactSlot::water);
    settings->setCompactSlotRight(CompactSlot::none);
    // A filled slot yields the name of its view; an empty slot yields an empty string.
    EXPECT_EQ(preview.leftSlotView(), QStringLiteral("MiniWaterView"));
    EXPECT_EQ(preview.rightSlotView(), QString());
}

TEST_F(GeneralPreviewTest, ExpandedMockScalesUpToItsCap) {
    // Wider than 252 / 0.46 ≈ 547.8 (the defaults): the mock is exactly 252 wide.
    ASSERT_GT(settings->expandedWidth(), 548);
    EXPECT_NEAR(preview.expandedWidth() * preview.expandedScale(), 252, 1e-9);
    // Narrower islands keep the cap (the top bar's floor goes with the status corner and the
    // tool tabs).
    settings->setStatusCornerEnabled(false);
    settings->setFileTrayEnabled(false);
    settings->setPokemonEnabled(false);
    settings->setPanelWidth(-150);
    ASSERT_LT(settings->expandedWidth(), 547);
    EXPECT_NEAR(preview.expandedScale(), 0.46, 1e-9);
    // 0.46 × 216 + 28 = 127.36, built like the collapsed box with its own cap and the expanded
    // height.
    EXPECT_NEAR(preview.expandedBoxHeight(), 0.46 * 216 + 28, 1e-9);
}

TEST_F(GeneralPreviewTest, MockWeatherIsPartlyCloudyByTheClockUnlessTested) {
    // The fixture's calendar is UTC+7.
    const struct {
        // Each row is taken at 59 minutes past, seven hours behind local time: 22:59 is 05:59 and
        // still night, 23:59 is 06:59 and day, 10:59 is 17:59 and day, 11:59 is 18:59 and night.
        // Day therefore covers the local hours 6 to 17.
        int utcHour;
        bool day;
    } rows[] = {{22, false}, {23, true}, {10, true}, {11, false}};
    for (const auto& row : rows) {
        clock.setWall(QDateTime(QDate(2026, 3, 10), QTime(row.utcHour, 59), QTimeZone::utc()));
        EXPECT_EQ(GeneralPreviewModel::mockDaytime(*settings), row.day) << row.utcHour;
        EXPECT_EQ(GeneralPreviewModel::mockWeatherCode(*settings), 2);
    }
    settings->setWeatherTestMode(true);
    settings->setWeatherTestCode(95);
    settings->setWeatherTestDay(false);
    clock.setWall(QDateTime(QDate(2026, 3, 10), QTime(5, 0), QTimeZone::utc())); // noon
    // By the clock it would be day, so a false here shows that the test setting wins over the
    // time.
    EXPECT_FALSE(GeneralPreviewModel::mockDaytime(*settings));
    EXPECT_EQ(GeneralPreviewModel::mockWeatherCode(*settings), 95);
}

TEST_F(GeneralPreviewTest, ReadOutsTruncate) {
    // Both values are picked so that rounding would show: 235.9 would become 236 and 85.5% would
    // become 86%, whereas cutting off gives 235 and 85.
    settings->setCollapsedWidth(235.9);
    settings->setOpacity(0.855);
    settings->setCompactIslandEnabled(false);
    const QVariantList stats = preview.stats();
    ASSERT_EQ(stats.size(), 4);
    EXPECT_EQ(stats.at(0).toMap().value("value"), QStringLiteral("235 px"));
    EXPECT_EQ(stats.at(1).toMap().value("value"), QStringLiteral("38 px"));
    EXPECT_EQ(stats.at(3).toMap().value("value"), QStringLiteral("85%"));
    EXPECT_EQ(stats.at(3).toMap().value("labelKey"), QStringLiteral("general.previewOpacity"));
}

// The read-out says how wide the island really is: the compact slots widen it.
TEST_F(GeneralPreviewTest, TheWidthReadOutIsTheIslandsRealWidth) {
    settings->setCollapsedWidth(235);
    settings->setCompactIslandEnabled(true);
    settings->setCompactSlotLeft(CompactSlot::clock);
    settings->setCompactSlotRight(CompactSlot::battery);
    const QString withSlots = preview.stats().at(0).toMap().value("value").toString();
    // Checked first against the settings' own extension, then as a plain number: 235 + 130 = 365.
    // Two filled slots widen the island by the same 130 as one does in the scale test.
    EXPECT_EQ(withSlots, QString::number(int(235 + settings->compactExtend())) + " px");
    EXPECT_EQ(withSlots, QStringLiteral("365 px"));
    // The island stays switched on, but without a filled slot the extension is gone.
    settings->setCompactSlotLeft(CompactSlot::none);
    settings->setCompactSlotRight(CompactSlot::none);
    EXPECT_EQ(preview.stats().at(0).toMap().value("value"), QStringLiteral("235 px"));
}

} // namespace
} // namespace nimbrel
