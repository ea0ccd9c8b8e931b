/*
 * Drives the UPower-backed power source against a mock UPower on a private bus, and checks the
 * choice between it and the sysfs source. Tests set the mock's state first, then create a source
 * and run the event loop until it reports an answer; later changes are awaited through its changed
 * signal. Until UPower answers, and again after it leaves, readings come from the fallback source.
 * The last tests cover the probe that tells within a time limit whether a daemon answers at a bus
 * address, using real daemons and a bare socket.
 */
#include "platform/PowerSource/UPowerPowerSource.h"
#include "platform/PowerSource/BusProbe.h"
#include "platform/PowerSource/FakePowerSource.h"
#include "platform/PowerSource/SysfsPowerSource.h"
#include "tests/support/DbusMockBus.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QFile>
#include <QFileInfo>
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
// Interface of the mock's own control calls, as opposed to those that UPower itself offers.
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");

// A generous bound: it only keeps a broken build from hanging the suite.
constexpr int kSettleMs = 5000;

// The private bus with python3-dbusmock's UPower on it (when started).
class UPowerBus : public test::DbusMockBus {
public:
    void startMock(const QString& parameters) {
        DbusMockBus::startMock(QStringLiteral("upower"), parameters, kService);
    }

    // The argument types matter as much as their order, since each is sent with the D-Bus type of
    // its variant: a plain 0 would go out as a 32-bit integer where qint64(0) is sent as a 64-bit
    // one.
    void setupDisplayDevice(uint type, uint state, double percentage, bool present) {
        callOrFail(kService, kManagerPath, kMock, QStringLiteral("SetupDisplayDevice"),
                   {type, state, percentage, 0.0, 0.0, 0.0, qint64(0), qint64(0), present,
                    QStringLiteral("battery-symbolic"), uint(1)});
    }
    void setDevice(const QVariantMap& properties) {
        // An object path is not a built-in QVariant type, so it is wrapped by hand; a plain string
        // would reach the mock with another D-Bus type.
        callOrFail(kService, kManagerPath, kMock, QStringLiteral("SetDeviceProperties"),
                   {QVariant::fromValue(QDBusObjectPath(kDisplayDevice)), properties});
    }
    // This property sits on the manager and not on the display device, so the plugged state
    // changes independently of level and charging.
    void setOnBattery(bool onBattery) {
        setProperty(kService, kManagerPath, kService, QStringLiteral("OnBattery"), onBattery);
    }
};

class UPowerPowerSourceTest : public testing::Test {
protected:
    // Starts the bus, and UPower on it unless `mockParameters` is null.
    void startBus(const QString& mockParameters = QStringLiteral("{\"OnBattery\": true}")) {
        const QString problem = m_upower.start();
        // The skip leaves just this helper, not the test that called it. That is why each caller
        // checks IsSkipped() and returns before it touches the bus.
        if (!problem.isEmpty())
            GTEST_SKIP() << "cannot run UPower here: " << problem.toStdString();
        // Null and empty differ here: QString() means no UPower at all, while "{}" starts it
        // without parameters.
        if (!mockParameters.isNull())
            m_upower.startMock(mockParameters);
    }

    UPowerBus m_upower;
};

// No mock in these tests reports 77%, so a reading shows at once whether it came from the fallback
// or from UPower.
const BatteryReading kFallbackReading{77, false, true};

TEST_F(UPowerPowerSourceTest, ReplacesTheFallbackOnceUPowerAnswers) {
    startBus();
    if (IsSkipped())
        return;
    // Type 2 is a battery and state 2 discharging; 42.4 must come out as 42.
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
    // Without a fallback, the readings below can have come from UPower alone.
    UPowerPowerSource source(m_upower.bus(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.hasAnswered(); }, kSettleMs));
    ASSERT_EQ(source.read(), (BatteryReading{42, false, false}));

    struct Step {
        const char* what;
        std::function<void()> change;
        BatteryReading expected;
    };
    // The steps build on each other and must keep their order. Each changes one property, and the
    // expected reading carries the rest over: the 15% set first still holds when the charger is
    // connected and when charging starts.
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
             // State 4 is fully charged: charging ends, but the reading stays plugged because
             // OnBattery is still false.
             m_upower.setDevice({{"State", uint(4)}});
         },
         {100, false, true}},
        {"charger removed", [&] { m_upower.setOnBattery(true); }, {100, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A fresh spy for each step, set up before the change, so that a signal from an earlier
        // step cannot end the wait too soon.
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
        // The same mock serves both rounds; its display device is set anew before the next source
        // is created.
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
    // State 1 is charging while the mock was started with OnBattery true. The source passes both
    // on as reported, hence charging but unplugged below.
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
    // An empty folder keeps the machine's real batteries out of the test. The sysfs source is
    // chosen even though it finds nothing there.
    QTemporaryDir noSupplies;
    {
        // Each capture lives in its own block, so the counts of one factory call do not include
        // the messages of another.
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
    // Checked right after creation, with no wait for an answer: the factory decides by UPower's
    // presence on the bus, not by a first reading.
    EXPECT_NE(qobject_cast<UPowerPowerSource*>(source.get()), nullptr);
    EXPECT_EQ(log.count(QStringLiteral("PowerSource: UPower")), 1);
}

TEST_F(UPowerPowerSourceTest, BusProbeSeesARunningDaemon) {
    startBus(QString());
    if (IsSkipped())
        return;
    EXPECT_TRUE(busAnswers(m_upower.address(), std::chrono::milliseconds(1000)));

    // The same daemon kind on an abstract socket name, which lives outside the file system.
    test::DbusMockBus abstractBus;
    // The process id keeps test runs side by side from claiming the same abstract name.
    const QString problem = abstractBus.start(
        QStringLiteral("unix:abstract=nimbrel-probe-%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QString address = abstractBus.address();
    // Makes sure that the daemon really listens on an abstract name; otherwise the probe below
    // would repeat the check above.
    ASSERT_TRUE(address.startsWith("unix:abstract=")) << address.toStdString();
    EXPECT_TRUE(busAnswers(address, std::chrono::milliseconds(1000)));
}

// QtDBus would wait forever on a socket that accepts and never answers; the probe must not.
TEST(BusProbe, SocketsWithoutADaemonDoNotAnswer) {
    QTemporaryDir dir;
    const QByteArray silent = QFile::encodeName(dir.filePath("silent"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying one byte less than the array holds leaves the zero from the initialisation in place
    // as terminator.
    std::strncpy(address.sun_path, silent.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Nothing ever calls accept. The kernel completes connections into the backlog by itself, so a
    // client gets through and then waits for a reply that does not come.
    ASSERT_EQ(::listen(fd, 4), 0);

    struct Case {
        const char* what;
        QString address;
        bool answers;
    };
    // For tcp, true means "not ruled out": no server needs to listen on that port.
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
        // The silent socket can end only by timeout, so the limit is kept short.
        EXPECT_EQ(busAnswers(c.address, std::chrono::milliseconds(50)), c.answers);
    }
    ::close(fd);
}

} // namespace
