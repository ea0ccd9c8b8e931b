// The application's own start-up hands the battery centre to the settings window, whose
// General tab offers the charge limit exactly when the machine can keep one.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Localization/L10n.h"
#include "app/SettingsWindow/GeneralPaneModel.h"
#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/Shell/AppDelegate.h"
#include "app/SystemControls/BatteryCenter.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/HttpFixtureServer.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace nimbrel {
namespace {

class ChargeLimitStartup : public test::SettingsFixture {
protected:
    ChargeLimitStartup() {
        qputenv("NIMBREL_WEATHER_LOOPBACK_PORT", QByteArray::number(server.baseUrl().port()));
        settings->setLanguage(AppLang::en);
        // Seen: the first-run welcome, due 1.2 s into the start, would take the island over
        // on a machine busy enough to be slower than that.
        defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
        settings->setEqEnabled(false);
    }
    ~ChargeLimitStartup() override { qunsetenv("NIMBREL_WEATHER_LOOPBACK_PORT"); }

    test::HttpFixtureServer server;
    std::unique_ptr<Settings> settings = live();
};

TEST_F(ChargeLimitStartup, TheGeneralTabLimitsTheChargeThroughTheBatteryCentre) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    delegate.settingsWindow()->show();
    QQuickView* window = delegate.settingsWindow()->window();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window, 60000));
    auto* pane = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("generalPane"));
    ASSERT_TRUE(pane);
    auto* general = qobject_cast<GeneralPaneModel*>(pane->property("model").value<QObject*>());
    ASSERT_TRUE(general);

    BatteryCenter* centre = delegate.battery();
    ASSERT_TRUE(centre);
    EXPECT_EQ(general->battery(), centre);
    EXPECT_EQ(general->supportsChargeLimit(), centre->supportsChargeLimit());
    // The footer says why there is no switch on a machine that cannot keep a limit (or has
    // no battery at all): the row of what this machine's battery offers.
    using Support = BatteryCenter::ChargeLimitSupport;
    const struct {
        bool batteryMissing;
        Support support;
        const char* footer;
        const char* startsWith;
    } rows[] = {
        {true, Support::noControl, "general.batteryFooterNoBattery", "No battery was found"},
        {false, Support::noControl, "general.batteryFooterNoLimit",
         "This computer doesn't support software charge limiting."},
        {false, Support::noHelper, "general.batteryFooterNoHelper",
         "This battery can limit its charge, but this computer lacks sudo"},
        {false, Support::supported, "general.batteryFooter", "Charges to the limit then pauses"},
    };
    const auto row = std::find_if(std::begin(rows), std::end(rows), [&](const auto& r) {
        return r.batteryMissing == centre->batteryMissing() &&
               (r.batteryMissing || r.support == centre->chargeLimitSupport());
    });
    ASSERT_NE(row, std::end(rows)) << "a battery state the footer has no text for";
    EXPECT_EQ(general->batteryFooterKey(), QString::fromLatin1(row->footer));
    EXPECT_TRUE(L(general->batteryFooterKey()).startsWith(QString::fromLatin1(row->startsWith)))
        << L(general->batteryFooterKey()).toStdString();
    // Quitting lets a held battery charge again (here, with nothing held, it runs nothing).
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
