// A desktop machine as the application starts on it: the power service (a UPower stand-in on
// a private system bus) answers that there is no battery. The closed island's battery slot
// draws nothing, and the settings window's General tab says why the battery items are empty.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/Looks/LooksModels.h"
#include "app/SettingsWindow/GeneralPaneModel.h"
#include "app/SystemControls/BatteryCenter.h"
#include "tests/support/DbusMockBus.h"
#include "tests/support/StartedIsland.h"
#include "tests/support/StartupFixture.h"

#include <QDBusObjectPath>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

const QString kUPower = QStringLiteral("org.freedesktop.UPower");

class NoBatteryStartup : public test::StartupFixture {
protected:
    void SetUp() override {
        const QString problem = bus.start();
        if (!problem.isEmpty())
            GTEST_SKIP() << "cannot run UPower here: " << problem.toStdString();
        bus.startMock(QStringLiteral("upower"), QStringLiteral(R"({"OnBattery": false})"), kUPower);
        // A desktop's display device: nothing present.
        bus.callOrFail(kUPower, QStringLiteral("/org/freedesktop/UPower"),
                       QStringLiteral("org.freedesktop.DBus.Mock"),
                       QStringLiteral("SetupDisplayDevice"),
                       {uint(0), uint(0), 0.0, 0.0, 0.0, 0.0, qint64(0), qint64(0), false,
                        QStringLiteral("battery-missing-symbolic"), uint(0)});
        // The application's power source and battery centre follow the system bus they are
        // told of; nothing in this process has asked for the system bus before.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
    }
    ~NoBatteryStartup() override { qunsetenv("DBUS_SYSTEM_BUS_ADDRESS"); }

    test::DbusMockBus bus;
};

TEST_F(NoBatteryStartup, TheBatterySlotDrawsNothingAndTheGeneralTabSaysWhy) {
    settings->setCompactIslandEnabled(true);
    settings->setCompactSlotLeft(CompactSlot::none);
    settings->setCompactSlotRight(CompactSlot::battery);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    const test::StartedIsland island = test::startedIsland(delegate);
    ASSERT_TRUE(island.view) << "no island view on the first screen";
    QQuickItem* content = island.content;
    QObject* view = island.view;
    auto* look = island.root->findChild<CompactLookModel*>(QStringLiteral("compactLook"));
    ASSERT_TRUE(look);

    // Once the power service has answered: the battery slot alone does not widen the closed
    // island, and its view is none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.battery()->batteryMissing(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return look->rightSlotView().isEmpty(); }, 60000));
    EXPECT_NE(view->property("compact").toString(), QStringLiteral("slots"));

    // With the clock beside it the island shows its slots: the clock, and nothing on the right.
    settings->setCompactSlotLeft(CompactSlot::clock);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->property("compact").toString() == QStringLiteral("slots"); }, 60000));
    EXPECT_EQ(look->leftSlotView(), QStringLiteral("MiniClockView"));
    EXPECT_TRUE(look->rightSlotView().isEmpty());
    QQuickItem* right = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (right = test::findItem(content, QStringLiteral("rightSlot"))) != nullptr; },
        60000));
    EXPECT_EQ(right->property("item").value<QQuickItem*>(), nullptr);
    EXPECT_TRUE(
        test::findItem(content, QStringLiteral("leftSlot"))->property("item").value<QQuickItem*>());

    // The General tab: the battery section and the slot pickers say why.
    delegate.settingsWindow()->show();
    QQuickView* settingsView = delegate.settingsWindow()->window();
    ASSERT_TRUE(settingsView && QTest::qWaitForWindowExposed(settingsView, 60000));
    auto* pane = settingsView->rootObject()->findChild<QQuickItem*>(QStringLiteral("generalPane"));
    ASSERT_TRUE(pane);
    auto* general = qobject_cast<GeneralPaneModel*>(pane->property("model").value<QObject*>());
    ASSERT_TRUE(general);
    EXPECT_TRUE(general->batteryMissing());
    EXPECT_FALSE(general->supportsChargeLimit());
    EXPECT_EQ(general->batteryFooterKey(), QStringLiteral("general.batteryFooterNoBattery"));
    QQuickItem* note = test::findItem(pane, QStringLiteral("batterySlotNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    settings->setCompactSlotRight(CompactSlot::weather);
    EXPECT_FALSE(note->isVisible()) << "no battery slot, nothing to explain";
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
