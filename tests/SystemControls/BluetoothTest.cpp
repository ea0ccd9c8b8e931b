// Bluetooth batteries: the controller's rules against a settable source, and BlueZ followed
// through python3-dbusmock's bluez5 template on a private bus (appear, level, disconnect).
#include "app/SystemControls/Bluetooth/BluetoothController.h"
#include "platform/Bluetooth/BlueZSource.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/DbusMockBus.h"

#include <gtest/gtest.h>

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

namespace nimbrel {
namespace {

// Upper bound in milliseconds for a wait on the bus. qWaitFor returns as soon as its condition
// holds, so a generous value slows down only a failing test.
constexpr int kSettleMs = 5000;

// The match is exact and case-sensitive: "Audio-Headset" gets the same fallback symbol as an empty
// class, not the headset's.
TEST(BluetoothFormat, SymbolsByDeviceClass) {
    const std::pair<const char*, const char*> cases[] = {
        {"audio-headset", "airpodspro"},
        {"audio-headphones", "airpodspro"},
        {"input-keyboard", "keyboard"},
        {"input-mouse", "magicmouse"},
        {"audio-speakers", "hifispeaker"},
        {"input-tablet", "trackpad"},
        {"Audio-Headset", "dot.radiowaves.left.and.right"},
        {"", "dot.radiowaves.left.and.right"}};
    for (const auto& [icon, symbol] : cases)
        EXPECT_EQ(bluetooth::symbolFor(QLatin1String(icon)), QLatin1String(symbol)) << icon;
}

class BluetoothControllerTest : public test::SettingsFixture {
protected:
    // The detail texts expected below, such as "Case 60%", are English, so the language is fixed
    // here rather than left to the machine's.
    BluetoothControllerTest() { setCurrentAppLang(AppLang::en); }
    // The controller is built from the settings and the source, so it must stay declared after
    // both: members are built in this order and destroyed in reverse.
    std::unique_ptr<Settings> settings = pristine();
    FakeBluetoothSource source;
    BluetoothController controller{*settings, source};
};

TEST_F(BluetoothControllerTest, ListsConnectedDevicesWhileTheStatusCornerShowsBluetooth) {
    // The fields are object path, address, name, device class and battery. The second device has
    // neither address nor level, which exercises the fallback of its id to the name and the
    // missing battery entry.
    source.setDevices({{"/a", "11:22:33:44:55:66", "Headset", "audio-headset", 80},
                       {"/b", "", "Mouse", "input-mouse", std::nullopt}});
    controller.start();
    ASSERT_EQ(controller.devices().size(), 2);
    EXPECT_EQ(controller.devices()[0].id, QStringLiteral("11:22:33:44:55:66"));
    EXPECT_EQ(controller.devices()[0].battery, 80);
    EXPECT_EQ(controller.devices()[1].id, QStringLiteral("Mouse")) << "no address: the name";
    const QVariantList shown = controller.devicesVariant();
    EXPECT_FALSE(shown[1].toMap().contains(QStringLiteral("battery")));
    EXPECT_EQ(shown[0].toMap().value(QStringLiteral("detail")).toString(), QString());

    // The spy starts after start(), so it counts just the three changes below: emptied when
    // Bluetooth is hidden, filled when it is shown again, emptied when the whole corner is
    // switched off. The source's update while hidden must add no signal.
    QSignalSpy changed(&controller, &BluetoothController::devicesChanged);
    settings->setStatusShowBluetooth(false);
    EXPECT_TRUE(controller.devices().isEmpty());
    source.setDevices({{"/c", "AA", "Speaker", "audio-speakers", 50}});
    EXPECT_TRUE(controller.devices().isEmpty()) << "not followed while hidden";
    settings->setStatusShowBluetooth(true);
    ASSERT_EQ(controller.devices().size(), 1) << "shown again: at once";
    settings->setStatusCornerEnabled(false);
    EXPECT_TRUE(controller.devices().isEmpty());
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(BluetoothControllerTest, EarbudAndCaseDetail) {
    BTDevice d;
    d.batteryLeft = 80;
    d.batteryRight = 75;
    EXPECT_EQ(bluetooth::batteryDetail(d), QStringLiteral("L 80% · R 75%"));
    // Resetting the device clears the earbud levels; otherwise the case's text would be tested
    // together with theirs.
    d = {};
    d.batteryCase = 60;
    EXPECT_EQ(bluetooth::batteryDetail(d), QStringLiteral("Case 60%"));
}

// ---- BlueZ ----

const QString kBlueZ = QStringLiteral("org.bluez");
// The bluez5 template puts its own calls, such as AddAdapter and ConnectDevice, on this interface.
// The one below it carries the general dbusmock calls, AddProperties and EmitSignal.
const QString kBlueZMock = QStringLiteral("org.bluez.Mock");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kAddress = QStringLiteral("11:22:33:44:55:66");
// The object path is derived from the adapter and the address, with colons turned into
// underscores, so it has to change together with kAddress and hci0.
const QString kDevicePath = QStringLiteral("/org/bluez/hci0/dev_11_22_33_44_55_66");

class BlueZTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so a machine that cannot start the
    // bus reports a skip, not a failure. The adapter must exist before a device is added to it,
    // and the device starts out known but not connected.
    void SetUp() override {
        const QString problem = bus.start();
        if (!problem.isEmpty())
            GTEST_SKIP() << "cannot run BlueZ here: " << problem.toStdString();
        bus.startMock(QStringLiteral("bluez5"), QString(), kBlueZ);
        bus.callOrFail(kBlueZ, "/", kBlueZMock, "AddAdapter", {"hci0", "my-computer"});
        bus.callOrFail(kBlueZ, "/", kBlueZMock, "AddDevice", {"hci0", kAddress, "Headset"});
    }
    void connectDevice() {
        bus.callOrFail(kBlueZ, "/", kBlueZMock, "ConnectDevice", {"hci0", kAddress});
    }
    // A battery appears the way BlueZ announces one: InterfacesAdded on the manager.
    void addBattery(uchar level) {
        // The nested map type must be registered with Qt D-Bus before it can be sent; doing so
        // again on a later call does no harm. The properties are stored on the mock object first
        // and announced second, so that a source created after the signal can still find the
        // level.
        qDBusRegisterMetaType<DBusInterfaceMap>();
        const QVariantMap battery{{QStringLiteral("Percentage"), QVariant::fromValue(level)}};
        bus.callOrFail(kBlueZ, kDevicePath, kMock, "AddProperties",
                       {"org.bluez.Battery1", battery});
        const DBusInterfaceMap interfaces{{QStringLiteral("org.bluez.Battery1"), battery}};
        // The arguments travel as a list of variants. Each one is wrapped in a QDBusVariant to
        // keep its own type, the object path and the nested map, as the signature string demands.
        bus.callOrFail(
            kBlueZ, "/", kMock, "EmitSignal",
            {"org.freedesktop.DBus.ObjectManager", "InterfacesAdded", "oa{sa{sv}}",
             QVariantList{QVariant::fromValue(
                              QDBusVariant(QVariant::fromValue(QDBusObjectPath(kDevicePath)))),
                          QVariant::fromValue(QDBusVariant(QVariant::fromValue(interfaces)))}});
    }
    // This only emits the change signal and makes no call to set the property, so the source has
    // to follow the signal. The level is a uchar because BlueZ's Percentage is a D-Bus byte; the
    // empty list at the end says that no property was invalidated.
    void setLevel(uchar level) {
        const QVariantMap changed{{QStringLiteral("Percentage"), QVariant::fromValue(level)}};
        bus.callOrFail(
            kBlueZ, kDevicePath, kMock, "EmitSignal",
            {"org.freedesktop.DBus.Properties", "PropertiesChanged", "sa{sv}as",
             QVariantList{QVariant::fromValue(QDBusVariant(QStringLiteral("org.bluez.Battery1"))),
                          QVariant::fromValue(QDBusVariant(changed)),
                          QVariant::fromValue(QDBusVariant(QStringList()))}});
    }

    test::DbusMockBus bus;
};

TEST_F(BlueZTest, FollowsAHeadsetThatConnectsReportsItsBatteryAndLeaves) {
    BlueZSource source(bus.bus());
    // The list is empty before BlueZ has answered as well, so without this wait the next check
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.hasAnswered(); }, kSettleMs));
    EXPECT_TRUE(source.connectedDevices().isEmpty()) << "known but not connected";

    connectDevice();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.connectedDevices().size() == 1; }, kSettleMs));
    BluetoothDevice device = source.connectedDevices().constFirst();
    EXPECT_EQ(device.address, kAddress);
    EXPECT_EQ(device.name, QStringLiteral("Headset"));
    EXPECT_FALSE(device.battery);

    addBattery(80);
    // value(0) gives a default device while the list is empty, where constFirst() would not be
    // allowed, so the condition can be polled at any moment.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return source.connectedDevices().value(0).battery == std::optional<int>(80); },
        kSettleMs));

    setLevel(55);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return source.connectedDevices().value(0).battery == std::optional<int>(55); },
        kSettleMs));

    bus.callOrFail(kBlueZ, "/", kBlueZMock, "DisconnectDevice", {"hci0", kAddress});
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.connectedDevices().isEmpty(); }, kSettleMs));
}

// The connection and the battery signal are over before the source exists, so the 77 can come only
// from what it reads at its start.
TEST_F(BlueZTest, ASourceMadeLaterListsWhatIsAlreadyThere) {
    connectDevice();
    addBattery(77);
    BlueZSource source(bus.bus());
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.connectedDevices().size() == 1; }, kSettleMs));
    EXPECT_EQ(source.connectedDevices().constFirst().battery, 77);

    // DisconnectDevice is not called here: the service itself goes away, and the source must empty
    // its list on that alone.
    bus.stopMock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.connectedDevices().isEmpty(); }, kSettleMs))
        << "BlueZ gone: no devices";
}

} // namespace
} // namespace nimbrel
