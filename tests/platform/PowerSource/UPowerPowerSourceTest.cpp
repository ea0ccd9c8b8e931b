#include "platform/PowerSource/UPowerPowerSource.h"
#include "platform/PowerSource/BusProbe.h"
#include "platform/PowerSource/FakePowerSource.h"
#include "platform/PowerSource/SysfsPowerSource.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace nimbrel;

namespace {

const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kManagerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDisplayDevice = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString kDbusDaemon = QStringLiteral("/usr/bin/dbus-daemon");
const QString kPython = QStringLiteral("/usr/bin/python3");

// Generous bounds: they only keep a broken build from hanging the suite.
constexpr int kStartMs = 10000;
constexpr int kSettleMs = 5000;

// A private bus with python3-dbusmock's UPower on it, standing in for the system bus. The
// tests start it themselves, so they never depend on (or disturb) the machine's own bus.
class UPowerBus {
public:
    // Empty when it started; otherwise why it could not.
    QString start(const QString& parameters) {
        if (!QFile::exists(kDbusDaemon))
            return QStringLiteral("dbus-daemon is not installed");
        if (QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) !=
            0)
            return QStringLiteral("python3-dbusmock is not installed");

        m_daemon.setProgram(kDbusDaemon);
        m_daemon.setArguments({QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                               QStringLiteral("--address=unix:path=") + m_dir.filePath("bus"),
                               QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        m_daemon.start();
        if (!m_daemon.waitForStarted(kStartMs) ||
            !QTest::qWaitFor([&] { return m_daemon.canReadLine(); }, kStartMs))
            return QStringLiteral("dbus-daemon did not start");
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();

        m_name = QStringLiteral("upower-test-%1").arg(++s_connections);
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, m_name));
        if (!m_bus->isConnected())
            return QStringLiteral("cannot connect to the private bus");
        if (!parameters.isNull())
            startMock(parameters);
        return {};
    }

    void startMock(const QString& parameters) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        m_mock.setProcessEnvironment(env);
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start(kPython, {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                               QStringLiteral("--system"), QStringLiteral("-t"),
                               QStringLiteral("upower"), QStringLiteral("-p"), parameters});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_bus->interface()->isServiceRegistered(kService).value(); }, kStartMs))
            << "the UPower mock did not appear on the bus";
    }

    void stopMock() {
        m_mock.terminate();
        m_mock.waitForFinished(kStartMs);
    }

    ~UPowerBus() {
        stopMock();
        if (m_bus)
            QDBusConnection::disconnectFromBus(m_name);
        m_daemon.terminate();
        m_daemon.waitForFinished(kStartMs);
    }

    QDBusConnection& bus() { return *m_bus; }
    QString address() const { return m_address; }

    // Calls a method of the mock and fails the test when it errs.
    void call(const QString& path, const QString& interface, const QString& method,
              const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = m_bus->call(message);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
    }

    void setupDisplayDevice(uint type, uint state, double percentage, bool present) {
        call(kManagerPath, QStringLiteral("org.freedesktop.DBus.Mock"),
             QStringLiteral("SetupDisplayDevice"),
             {type, state, percentage, 0.0, 0.0, 0.0, qint64(0), qint64(0), present,
              QStringLiteral("battery-symbolic"), uint(1)});
    }
    void setDevice(const QVariantMap& properties) {
        call(kManagerPath, QStringLiteral("org.freedesktop.DBus.Mock"),
             QStringLiteral("SetDeviceProperties"),
             {QVariant::fromValue(QDBusObjectPath(kDisplayDevice)), properties});
    }
    void setOnBattery(bool onBattery) {
        call(kManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
             {kService, QStringLiteral("OnBattery"), QVariant::fromValue(QDBusVariant(onBattery))});
    }

private:
    static inline int s_connections = 0;
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QProcess m_mock;
    QString m_address;
    QString m_name;
    std::unique_ptr<QDBusConnection> m_bus;
};

class UPowerPowerSourceTest : public testing::Test {
protected:
    void startBus(const QString& mockParameters = QStringLiteral("{\"OnBattery\": true}")) {
        const QString problem = m_upower.start(mockParameters);
        if (!problem.isEmpty())
            GTEST_SKIP() << "cannot run UPower here: " << problem.toStdString();
    }

    UPowerBus m_upower;
};

const BatteryReading kFallbackReading{77, false, true};

TEST_F(UPowerPowerSourceTest, ReplacesTheFallbackOnceUPowerAnswers) {
    startBus();
    if (IsSkipped())
        return;
    m_upower.setupDisplayDevice(2, 2, 42.4, true);

    UPowerPowerSource source(m_upower.bus(), std::make_unique<FakePowerSource>(kFallbackReading));
    QSignalSpy changed(&source, &PowerSource::changed);
    // Until the answer arrives, the fallback serves.
    EXPECT_EQ(source.read(), kFallbackReading);

    ASSERT_TRUE(QTest::qWaitFor([&] { return source.hasAnswered(); }, kSettleMs));
    EXPECT_EQ(source.read(), (BatteryReading{42, false, false}));
    EXPECT_GE(changed.count(), 1);
}

TEST_F(UPowerPowerSourceTest, FollowsPropertyChanges) {
    startBus();
    if (IsSkipped())
        return;
    m_upower.setupDisplayDevice(2, 2, 42.0, true);
    UPowerPowerSource source(m_upower.bus(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.hasAnswered(); }, kSettleMs));
    ASSERT_EQ(source.read(), (BatteryReading{42, false, false}));

    struct Step {
        const char* what;
        std::function<void()> change;
        BatteryReading expected;
    };
    const Step steps[] = {
        {"level drops",
         [&] {
             m_upower.setDevice({{"Percentage", 15.0}});
         },
         {15, false, false}},
        {"charger connected", [&] { m_upower.setOnBattery(false); }, {15, false, true}},
        {"charging starts",
         [&] {
             m_upower.setDevice({{"State", uint(1)}});
         },
         {15, true, true}},
        {"level rounds half up",
         [&] {
             m_upower.setDevice({{"Percentage", 99.5}});
         },
         {100, true, true}},
        {"fully charged",
         [&] {
             m_upower.setDevice({{"State", uint(4)}});
         },
         {100, false, true}},
        {"charger removed", [&] { m_upower.setOnBattery(true); }, {100, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        QSignalSpy changed(&source, &PowerSource::changed);
        step.change();
        EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, kSettleMs));
        EXPECT_EQ(source.read(), step.expected);
    }
}

TEST_F(UPowerPowerSourceTest, DisplayDeviceWithoutBatteryReadsAsNone) {
    startBus();
    if (IsSkipped())
        return;
    struct Case {
        const char* what;
        uint type;
        bool present;
    };
    // A desktop: the display device is absent, or stands for a UPS (type 3).
    for (const Case& c : {Case{"not present", 0, false}, Case{"a UPS", 3, true}}) {
        SCOPED_TRACE(c.what);
        m_upower.setupDisplayDevice(c.type, 2, 60.0, c.present);
        // The fallback has a battery: the answer must come from UPower, not from it.
        UPowerPowerSource source(m_upower.bus(),
                                 std::make_unique<FakePowerSource>(kFallbackReading));
        ASSERT_TRUE(QTest::qWaitFor([&] { return source.hasAnswered(); }, kSettleMs));
        EXPECT_EQ(source.read(), std::nullopt);
    }
}

TEST_F(UPowerPowerSourceTest, FallsBackWhenUPowerLeavesTheBus) {
    startBus();
    if (IsSkipped())
        return;
    m_upower.setupDisplayDevice(2, 1, 30.0, true);
    UPowerPowerSource source(m_upower.bus(), std::make_unique<FakePowerSource>(kFallbackReading));
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.hasAnswered(); }, kSettleMs));
    ASSERT_EQ(source.read(), (BatteryReading{30, true, false}));

    QSignalSpy changed(&source, &PowerSource::changed);
    m_upower.stopMock();
    EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, kSettleMs));
    EXPECT_FALSE(source.hasAnswered());
    EXPECT_EQ(source.read(), kFallbackReading);
}

TEST_F(UPowerPowerSourceTest, FactoryChoosesUPowerOnlyWhenItIsOnTheBus) {
    startBus(QString()); // the bus without UPower
    if (IsSkipped())
        return;
    QTemporaryDir noSupplies;
    {
        test::LogCapture log({QStringLiteral("nimbrel.power")}, QtInfoMsg);
        const auto source = createPowerSource(m_upower.bus(), noSupplies.path());
        EXPECT_NE(qobject_cast<SysfsPowerSource*>(source.get()), nullptr);
        EXPECT_EQ(log.count(QStringLiteral("PowerSource: sysfs")), 1)
            << log.texts().join('\n').toStdString();
    }
    {
        test::LogCapture log({QStringLiteral("nimbrel.power")}, QtInfoMsg);
        const auto source = createPowerSource(QDBusConnection(QStringLiteral("never-connected")),
                                              noSupplies.path());
        EXPECT_NE(qobject_cast<SysfsPowerSource*>(source.get()), nullptr);
        EXPECT_EQ(log.count(QStringLiteral("(no system bus)")), 1);
    }

    m_upower.startMock(QStringLiteral("{}"));
    test::LogCapture log({QStringLiteral("nimbrel.power")}, QtInfoMsg);
    const auto source = createPowerSource(m_upower.bus(), noSupplies.path());
    EXPECT_NE(qobject_cast<UPowerPowerSource*>(source.get()), nullptr);
    EXPECT_EQ(log.count(QStringLiteral("PowerSource: UPower")), 1);
}

TEST_F(UPowerPowerSourceTest, BusProbeSeesARunningDaemon) {
    startBus(QString());
    if (IsSkipped())
        return;
    EXPECT_TRUE(busAnswers(m_upower.address(), std::chrono::milliseconds(1000)));

    // The same daemon kind on an abstract socket name, which lives outside the file system.
    QProcess abstractDaemon;
    abstractDaemon.start(kDbusDaemon,
                         {QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                          QStringLiteral("--address=unix:abstract=nimbrel-probe-%1")
                              .arg(QCoreApplication::applicationPid()),
                          QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return abstractDaemon.canReadLine(); }, kStartMs));
    const QString address = QString::fromUtf8(abstractDaemon.readLine()).trimmed();
    ASSERT_TRUE(address.startsWith("unix:abstract=")) << address.toStdString();
    EXPECT_TRUE(busAnswers(address, std::chrono::milliseconds(1000)));
    abstractDaemon.terminate();
    abstractDaemon.waitForFinished(kStartMs);
}

// QtDBus would wait forever on a socket that accepts and never answers; the probe must not.
TEST(BusProbe, SocketsWithoutADaemonDoNotAnswer) {
    QTemporaryDir dir;
    const QByteArray silent = QFile::encodeName(dir.filePath("silent"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, silent.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 4), 0);

    struct Case {
        const char* what;
        QString address;
        bool answers;
    };
    const Case cases[] = {
        {"listening but silent", "unix:path=" + QString::fromLocal8Bit(silent), false},
        {"no socket at all", "unix:path=" + dir.filePath("missing"), false},
        {"no abstract socket",
         "unix:abstract=nimbrel-test-none-" + QFileInfo(dir.path()).fileName(), false},
        // Transports the probe does not speak are left to QtDBus.
        {"tcp", "tcp:host=127.0.0.1,port=1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(busAnswers(c.address, std::chrono::milliseconds(50)), c.answers);
    }
    ::close(fd);
}

} // namespace
