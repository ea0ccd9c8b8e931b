// power-profiles-daemon as python3-dbusmock's template plays it, on a private bus that the
// tests start themselves (standing in for the system bus), so they never touch the
// machine's own power profile.
#include "platform/PowerProfiles/PowerProfilesDaemon.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace nimbrel;

namespace {

const QString kLegacyService = QStringLiteral("net.hadess.PowerProfiles");
const QString kLegacyPath = QStringLiteral("/net/hadess/PowerProfiles");
const QString kDbusDaemon = QStringLiteral("/usr/bin/dbus-daemon");
const QString kPython = QStringLiteral("/usr/bin/python3");

// Generous bounds: they only keep a broken build from hanging the suite.
constexpr int kStartMs = 10000;
constexpr int kSettleMs = 5000;

class ProfilesBus {
public:
    // Empty when the bus started; otherwise why it could not.
    QString start() {
        if (!QFile::exists(kDbusDaemon))
            return QStringLiteral("dbus-daemon is not installed");
        if (QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) !=
            0)
            return QStringLiteral("python3-dbusmock is not installed");
        m_daemon.start(kDbusDaemon,
                       {QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                        QStringLiteral("--address=unix:path=") + m_dir.filePath("bus"),
                        QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(kStartMs) ||
            !QTest::qWaitFor([&] { return m_daemon.canReadLine(); }, kStartMs))
            return QStringLiteral("dbus-daemon did not start");
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_name = QStringLiteral("power-profiles-test-%1").arg(++s_connections);
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, m_name));
        if (!m_bus->isConnected())
            return QStringLiteral("cannot connect to the private bus");
        return {};
    }

    void startMock(const QString& activeProfile) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        m_mock.setProcessEnvironment(env);
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start(kPython, {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                               QStringLiteral("--system"), QStringLiteral("-t"),
                               QStringLiteral("power_profiles_daemon"), QStringLiteral("-p"),
                               QStringLiteral("{\"ActiveProfile\": \"%1\"}").arg(activeProfile)});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_bus->interface()->isServiceRegistered(kLegacyService).value(); },
            kStartMs))
            << "the power-profiles mock did not appear on the bus";
    }

    void stopMock() {
        m_mock.terminate();
        m_mock.waitForFinished(kStartMs);
    }

    ~ProfilesBus() {
        stopMock();
        if (m_bus)
            QDBusConnection::disconnectFromBus(m_name);
        m_daemon.terminate();
        m_daemon.waitForFinished(kStartMs);
    }

    QDBusConnection& bus() { return *m_bus; }

    QString profileOnService() {
        QDBusMessage get = QDBusMessage::createMethodCall(
            kLegacyService, kLegacyPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << kLegacyService << QStringLiteral("ActiveProfile");
        const QDBusMessage reply = m_bus->call(get);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return QStringLiteral("<no answer>");
        return reply.arguments().first().value<QDBusVariant>().variant().toString();
    }

    // Another program (the desktop's power menu) changes the profile.
    void setProfileOnService(const QString& profile) {
        QDBusMessage set = QDBusMessage::createMethodCall(
            kLegacyService, kLegacyPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Set"));
        set << kLegacyService << QStringLiteral("ActiveProfile")
            << QVariant::fromValue(QDBusVariant(profile));
        const QDBusMessage reply = m_bus->call(set);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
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

class PowerProfilesDaemonTest : public testing::Test {
protected:
    void SetUp() override {
        const QString problem = m_bus.start();
        if (!problem.isEmpty())
            GTEST_SKIP() << "cannot run power-profiles-daemon's mock here: "
                         << problem.toStdString();
    }

    std::unique_ptr<PowerProfilesDaemon> answered() {
        auto daemon = std::make_unique<PowerProfilesDaemon>(m_bus.bus());
        EXPECT_TRUE(QTest::qWaitFor([&] { return daemon->isAvailable(); }, kSettleMs));
        return daemon;
    }

    // Runs a switch and waits for its answer.
    static std::optional<bool> switchTo(PowerProfiles& profiles, bool on) {
        std::optional<bool> result;
        profiles.setLowPower(on, [&](bool ok) { result = ok; });
        EXPECT_FALSE(result.has_value()) << "the answer must come later, not from inside the call";
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kSettleMs));
        return result;
    }

    ProfilesBus m_bus;
};

TEST_F(PowerProfilesDaemonTest, ReadsTheActiveProfileFromTheOlderServiceName) {
    struct Case {
        const char* profile;
        bool lowPower;
    };
    for (const Case c :
         {Case{"balanced", false}, Case{"power-saver", true}, Case{"performance", false}}) {
        SCOPED_TRACE(c.profile);
        m_bus.startMock(QString::fromLatin1(c.profile));
        const auto daemon = answered();
        // The mock owns only the older name: the newer one is tried first and skipped.
        EXPECT_EQ(daemon->service(), kLegacyService);
        EXPECT_EQ(daemon->activeProfile(), QLatin1String(c.profile));
        EXPECT_EQ(daemon->lowPower(), c.lowPower);
        m_bus.stopMock();
    }
}

TEST_F(PowerProfilesDaemonTest, SwitchesThroughTheServiceAndBack) {
    m_bus.startMock(QStringLiteral("balanced"));
    const auto daemon = answered();
    QSignalSpy changed(daemon.get(), &PowerProfiles::changed);

    EXPECT_EQ(switchTo(*daemon, true), true);
    EXPECT_EQ(m_bus.profileOnService(), QStringLiteral("power-saver"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return daemon->lowPower(); }, kSettleMs));
    EXPECT_GE(changed.count(), 1);

    EXPECT_EQ(switchTo(*daemon, false), true);
    EXPECT_EQ(m_bus.profileOnService(), QStringLiteral("balanced"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !daemon->lowPower(); }, kSettleMs));
}

TEST_F(PowerProfilesDaemonTest, TurningLowPowerOffKeepsAPerformanceProfile) {
    m_bus.startMock(QStringLiteral("performance"));
    const auto daemon = answered();
    EXPECT_EQ(switchTo(*daemon, false), true);
    EXPECT_EQ(m_bus.profileOnService(), QStringLiteral("performance"));
}

TEST_F(PowerProfilesDaemonTest, FollowsChangesMadeByOtherPrograms) {
    m_bus.startMock(QStringLiteral("balanced"));
    const auto daemon = answered();
    QSignalSpy changed(daemon.get(), &PowerProfiles::changed);

    m_bus.setProfileOnService(QStringLiteral("power-saver"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return daemon->lowPower(); }, kSettleMs));
    EXPECT_EQ(changed.count(), 1);

    // balanced → performance is no change of low-power mode, so nothing is announced.
    m_bus.setProfileOnService(QStringLiteral("performance"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !daemon->lowPower(); }, kSettleMs));
    m_bus.setProfileOnService(QStringLiteral("balanced"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return daemon->activeProfile() == QLatin1String("balanced"); }, kSettleMs));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(PowerProfilesDaemonTest, IsUnavailableWithoutTheServiceAndFindsItWhenItComes) {
    test::LogCapture log({QStringLiteral("nimbrel.powerprofiles")}, QtInfoMsg);
    PowerProfilesDaemon daemon(m_bus.bus());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return log.count(QStringLiteral("no power-profile service answers")) == 1; },
        kSettleMs));
    EXPECT_FALSE(daemon.isAvailable());
    EXPECT_FALSE(daemon.lowPower());
    // A switch is refused, later, like any other answer.
    EXPECT_EQ(switchTo(daemon, true), false);

    QSignalSpy changed(&daemon, &PowerProfiles::changed);
    m_bus.startMock(QStringLiteral("power-saver"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return daemon.isAvailable(); }, kSettleMs));
    EXPECT_TRUE(daemon.lowPower());
    EXPECT_GE(changed.count(), 1);

    changed.clear();
    m_bus.stopMock();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !daemon.isAvailable(); }, kSettleMs));
    EXPECT_FALSE(daemon.lowPower());
    EXPECT_GE(changed.count(), 1);
}

TEST(PowerProfilesWithoutBus, AConnectionThatNeverOpenedIsUnavailable) {
    PowerProfilesDaemon daemon(QDBusConnection(QStringLiteral("never-connected")));
    std::optional<bool> result;
    daemon.setLowPower(true, [&](bool ok) { result = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kSettleMs));
    EXPECT_EQ(result, false);
    EXPECT_FALSE(daemon.isAvailable());
}

} // namespace
