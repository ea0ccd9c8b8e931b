// power-profiles-daemon as python3-dbusmock's template plays it, on a private bus that the
// tests start themselves (standing in for the system bus), so they never touch the
// machine's own power profile.
#include "platform/PowerProfiles/PowerProfilesDaemon.h"
#include "tests/support/DbusMockBus.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

using namespace nimbrel;

namespace {

// Used below both as the bus name and as the interface name in property calls.
const QString kLegacyService = QStringLiteral("net.hadess.PowerProfiles");
const QString kLegacyPath = QStringLiteral("/net/hadess/PowerProfiles");

// A generous bound: it only keeps a broken build from hanging the suite.
constexpr int kSettleMs = 5000;

// The private bus with power-profiles-daemon's mock on it (when started).
class ProfilesBus : public test::DbusMockBus {
public:
    // The profile is spliced into the JSON text without escaping, so it must hold no quotes or
    // backslashes: "balanced" gives {"ActiveProfile": "balanced"}.
    void startMock(const QString& activeProfile) {
        DbusMockBus::startMock(QStringLiteral("power_profiles_daemon"),
                               QStringLiteral("{\"ActiveProfile\": \"%1\"}").arg(activeProfile),
                               kLegacyService);
    }

    // Asks the mock directly and not the client under test, so a switch is checked where it must
    // take effect. A failed read becomes a text that equals no profile name, and the comparison
    // then fails with a readable message.
    QString profileOnService() {
        const QVariant profile =
            property(kLegacyService, kLegacyPath, kLegacyService, QStringLiteral("ActiveProfile"));
        return profile.isValid() ? profile.toString() : QStringLiteral("<no answer>");
    }

    // Another program (the desktop's power menu) changes the profile.
    void setProfileOnService(const QString& profile) {
        setProperty(kLegacyService, kLegacyPath, kLegacyService, QStringLiteral("ActiveProfile"),
                    profile);
    }
};

class PowerProfilesDaemonTest : public testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so the tests of this fixture
        // need no check of their own.
        const QString problem = m_bus.start();
        if (!problem.isEmpty())
            GTEST_SKIP() << "cannot run power-profiles-daemon's mock here: "
                         << problem.toStdString();
    }

    // Expects the mock to be running already. A timeout is recorded as a failure but still returns
    // the client, because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<PowerProfilesDaemon> answered() {
        auto daemon = std::make_unique<PowerProfilesDaemon>(m_bus.bus());
        EXPECT_TRUE(QTest::qWaitFor([&] { return daemon->isAvailable(); }, kSettleMs));
        return daemon;
    }

    // Runs a switch and waits for its answer.
    static std::optional<bool> switchTo(PowerProfiles& profiles, bool on) {
        // Three outcomes are kept apart: empty means no answer came, false a refusal, true
        // success. An empty result equals neither bool, so a lost answer also fails the caller's
        // comparison.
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
    // Low-power mode is true for "power-saver" alone; "performance" is there to show that it does
    // not simply mean "not balanced".
    for (const Case c :
         {Case{"balanced", false}, Case{"power-saver", true}, Case{"performance", false}}) {
        SCOPED_TRACE(c.profile);
        m_bus.startMock(QString::fromLatin1(c.profile));
        const auto daemon = answered();
        // The mock owns only the older name: the newer one is tried first and skipped.
        EXPECT_EQ(daemon->service(), kLegacyService);
        EXPECT_EQ(daemon->activeProfile(), QLatin1String(c.profile));
        EXPECT_EQ(daemon->lowPower(), c.lowPower);
        // Each round needs a mock with another starting profile, so this one has to go before the
        // next is started.
        m_bus.stopMock();
    }
}

TEST_F(PowerProfilesDaemonTest, SwitchesThroughTheServiceAndBack) {
    m_bus.startMock(QStringLiteral("balanced"));
    const auto daemon = answered();
    QSignalSpy changed(daemon.get(), &PowerProfiles::changed);

    EXPECT_EQ(switchTo(*daemon, true), true);
    EXPECT_EQ(m_bus.profileOnService(), QStringLiteral("power-saver"));
    // The answer to the switch and the client's own view of the profile may arrive separately,
    // hence a wait here and not a plain check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return daemon->lowPower(); }, kSettleMs));
    EXPECT_GE(changed.count(), 1);

    // Leaving power-saver leads to "balanced", which is also the profile this test began with.
    EXPECT_EQ(switchTo(*daemon, false), true);
    EXPECT_EQ(m_bus.profileOnService(), QStringLiteral("balanced"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !daemon->lowPower(); }, kSettleMs));
}

TEST_F(PowerProfilesDaemonTest, TurningLowPowerOffKeepsAPerformanceProfile) {
    m_bus.startMock(QStringLiteral("performance"));
    const auto daemon = answered();
    // "performance" is not low power, so the request already holds: it succeeds, and the profile
    // must not drop to "balanced" as it does when leaving power-saver.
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
    // Low-power mode stays false across this step, so the profile name is the one thing that shows
    // the change has arrived.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return daemon->activeProfile() == QLatin1String("balanced"); }, kSettleMs));
    // Balanced to power-saver made one signal and power-saver to performance the second;
    // performance to balanced leaves the mode off and adds none.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(PowerProfilesDaemonTest, IsUnavailableWithoutTheServiceAndFindsItWhenItComes) {
    test::LogCapture log({QStringLiteral("nimbrel.powerprofiles")}, QtInfoMsg);
    PowerProfilesDaemon daemon(m_bus.bus());
    // Waiting for the log line proves that the search has ended without a result. An unavailable
    // client alone could also mean that it has not finished looking.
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

    // Forgets the signals of the arrival, so that the count below can come only from the service's
    // departure.
    changed.clear();
    m_bus.stopMock();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !daemon.isAvailable(); }, kSettleMs));
    // The last known profile was "power-saver", yet it must not outlive the service that reported
    // it.
    EXPECT_FALSE(daemon.lowPower());
    EXPECT_GE(changed.count(), 1);
}

TEST(PowerProfilesWithoutBus, AConnectionThatNeverOpenedIsUnavailable) {
    // No connection of this name was ever opened, so Qt hands back a disconnected one. The request
    // must still be answered, with false. Being outside the fixture, this test also runs where the
    // mock cannot.
    PowerProfilesDaemon daemon(QDBusConnection(QStringLiteral("never-connected")));
    std::optional<bool> result;
    daemon.setLowPower(true, [&](bool ok) { result = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kSettleMs));
    EXPECT_EQ(result, false);
    EXPECT_FALSE(daemon.isAvailable());
}

} // namespace
