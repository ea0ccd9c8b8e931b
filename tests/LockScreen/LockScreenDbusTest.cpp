// The session's lock announcements and the immediate lock against python3-dbusmock's logind
// and a stand-in desktop screen saver, on a private bus the tests start themselves.
#include "app/LockScreen/LockScreenController.h"
#include "app/LockScreen/ScreenLockMonitor.h"
#include "app/LockScreen/SystemLock.h"
#include "platform/DisplayPower/FakeDisplayPowerState.h"
#include "tests/LockScreen/FakeLockWindowHost.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/DbusMockBus.h"
#include "tests/support/LogCapture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {

// The desktop's screen saver as far as we use it: Lock() and the ActiveChanged signal.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Read directly by the test. It is a plain member and no slot, so exporting the object's slots
    // does not put it on the bus.
    int locks = 0;
public slots:
    // Has to be a slot, because the object is registered with ExportAllSlots and a plain method
    // would not be callable over D-Bus.
    void Lock() { ++locks; }
};

namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
// An upper bound in milliseconds, not a pause: qWaitFor() and QSignalSpy::wait() return as soon as
// the awaited thing happens, so only a failing test spends the full five seconds.
constexpr int kSettleMs = 5000;

// Gives each test its own bus, settings and window host. A test then decides which services exist:
// with startLogind() there is a session to lock, without it the bus has no logind. Monitors and
// controllers are locals of the test bodies, so they are gone before the members they refer to.
class LockScreenDbus : public test::SettingsFixture {
protected:
    // start() returns a description of what went wrong, and an empty string means the bus runs.
    // GTEST_SKIP() returns from here and keeps the test body from running, so a machine without
    // the mocks reports a skip instead of a failure.
    void SetUp() override {
        const QString problem = bus.start();
        if (!problem.isEmpty())
            GTEST_SKIP() << "cannot run the D-Bus mocks here: " << problem.toStdString();
        // Set before any controller is built, since the tests expect a window as soon as the
        // session locks.
        settings->setLockScreenEnabled(true);
    }

    // Call this before building the monitor or the lock, so that they find a session. The mock
    // starts first because AddSession is a method of the mock itself. The session's id "auto" is
    // also the last part of kSessionPath, and the user id is written 1000u so that it travels as
    // an unsigned D-Bus integer.
    void startLogind() {
        bus.startMock(QStringLiteral("logind"), QString(), kLogin);
        // GetSession("auto") names this session in the mock.
        bus.callOrFail(kLogin, kManagerPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                       QStringLiteral("AddSession"),
                       {QStringLiteral("auto"), QStringLiteral("seat0"), 1000u,
                        QStringLiteral("someone"), true});
    }

    // Broadcasts the signal straight from the test's connection, so no screen saver object or
    // service name has to be registered. The one boolean argument says whether the saver is now
    // active.
    void emitSaverActive(bool active) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"));
        signal << active;
        bus.bus().send(signal);
    }

    test::DbusMockBus bus;
    std::unique_ptr<Settings> settings = live();
    test::FakeLockWindowHost host;
};

TEST_F(LockScreenDbus, TheSessionsLockAndUnlockCoverAndUncoverTheScreens) {
    startLogind();
    // The private bus serves as both connections the monitor takes, so logind and the screen saver
    // service are looked for in the same place.
    auto monitor = createLinuxScreenLockMonitor(bus.bus(), bus.bus());
    // The controller gets the monitor as a raw pointer. Declaring the monitor first makes it
    // outlive the controller.
    LockScreenController controller{{*settings, host, clock, scheduler, monitor.get(), {}}};
    controller.start();

    bus.callOrFail(kLogin, kSessionPath, kSession, QStringLiteral("SetLockedHint"), {true});
    // The change arrives through the event loop, which qWaitFor() keeps running; checking the
    // count right after the call would be too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.windowCount() == 1; }, kSettleMs));
    EXPECT_TRUE(controller.lockActive());
    EXPECT_TRUE(controller.overlayVisible());

    bus.callOrFail(kLogin, kSessionPath, kSession, QStringLiteral("SetLockedHint"), {false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.windowCount() == 0; }, kSettleMs));
    EXPECT_FALSE(controller.lockActive());
}

TEST_F(LockScreenDbus, ASessionLockedBeforeTheStartIsCovered) {
    startLogind();
    // The hint is set before a monitor exists, so no later change announces it. The window can
    // only appear if the state at the start is read as well.
    bus.callOrFail(kLogin, kSessionPath, kSession, QStringLiteral("SetLockedHint"), {true});
    auto monitor = createLinuxScreenLockMonitor(bus.bus(), bus.bus());
    LockScreenController controller{{*settings, host, clock, scheduler, monitor.get(), {}}};
    controller.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.windowCount() == 1; }, kSettleMs));
    EXPECT_TRUE(controller.lockActive());

    bus.callOrFail(kLogin, kSessionPath, kSession, QStringLiteral("SetLockedHint"), {false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.windowCount() == 0; }, kSettleMs));
}

TEST_F(LockScreenDbus, WhileLockedTheDisplaysSleepCoversAndTheirWakeUncovers) {
    startLogind();
    auto owned = std::make_unique<FakeDisplayPowerState>();
    // Taken before the move below. The monitor then owns the object, so this reference is good
    // only while the monitor lives.
    FakeDisplayPowerState& displays = *owned;
    // With the test's scheduler passed in, the display polls run when the test advances its time,
    // which makes the read counts below exact.
    auto monitor = createLinuxScreenLockMonitor(bus.bus(), bus.bus(), std::move(owned), &scheduler);
    LockScreenController controller{{*settings, host, clock, scheduler, monitor.get(), {}}};
    controller.start();
    // Unlocked, the displays are not read at all.
    scheduler.advance(std::chrono::seconds(3));
    EXPECT_EQ(displays.reads, 0);

    bus.callOrFail(kLogin, kSessionPath, kSession, QStringLiteral("SetLockedHint"), {true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.windowCount() == 1; }, kSettleMs));
    // The pointer moves: the login window is uncovered.
    host.pointerAt += QPointF(50, 0);
    // The new pointer position is noticed at a poll, so one interval has to pass before the
    // overlay goes.
    scheduler.advance(LockScreenController::kPollInterval);
    ASSERT_FALSE(controller.overlayVisible());

    // True means the displays sleep. One poll of the display watch is enough to cover the screens
    // again, although the pointer had uncovered them.
    displays.value = true;
    scheduler.advance(DisplayPowerWatch::kPollInterval);
    EXPECT_TRUE(controller.overlayVisible());
    displays.value = false;
    scheduler.advance(DisplayPowerWatch::kPollInterval);
    EXPECT_FALSE(controller.overlayVisible());
    // The session is still locked after the wake, so this flag tells an overlay that is being held
    // back from one that went because of an unlock.
    EXPECT_TRUE(controller.reshowSuppressed());

    bus.callOrFail(kLogin, kSessionPath, kSession, QStringLiteral("SetLockedHint"), {false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.windowCount() == 0; }, kSettleMs));
    // Remembers the count at the unlock. Three more seconds must leave it unchanged, which shows
    // that the polling has stopped.
    const int reads = displays.reads;
    scheduler.advance(std::chrono::seconds(3));
    EXPECT_EQ(displays.reads, reads);
}

TEST_F(LockScreenDbus, TheScreenSaverServiceAnnouncesLocksToo) {
    // No logind is started here, so the announcements can come only from the screen saver's
    // signal.
    auto monitor = createLinuxScreenLockMonitor(bus.bus(), bus.bus());
    QSignalSpy locked(monitor.get(), &ScreenLockMonitor::locked);
    QSignalSpy unlocked(monitor.get(), &ScreenLockMonitor::unlocked);
    emitSaverActive(true);
    ASSERT_TRUE(locked.wait(kSettleMs));
    emitSaverActive(true); // repeated: announced once
    emitSaverActive(false);
    ASSERT_TRUE(unlocked.wait(kSettleMs));
    // Checked after the unlock has arrived. Messages from one sender keep their order, so the
    // repeated true has been handled by then and a second announcement would already be counted.
    EXPECT_EQ(locked.count(), 1);
}

TEST_F(LockScreenDbus, TheImmediateLockAsksLogindForOurSession) {
    startLogind();
    auto monitor = createLinuxScreenLockMonitor(bus.bus(), bus.bus());
    LockScreenController controller{{*settings, host, clock, scheduler, monitor.get(), {}}};
    controller.start();

    // The monitor's watch of the session is in place before this call goes out: both ask
    // the same logind over the same connection, which answers in order.
    SystemLock lock(bus.bus(), bus.bus());
    // The spy is connected before lockNow(), so the result cannot slip past it. The signal's first
    // argument says whether the lock request succeeded.
    QSignalSpy finished(&lock, &SystemLock::finished);
    lock.lockNow();
    ASSERT_TRUE(finished.wait(kSettleMs));
    EXPECT_TRUE(finished.first().first().toBool());
    // The mock's session answers Lock() with its Lock signal, as logind asks the locker.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.lockActive(); }, kSettleMs));
}

TEST_F(LockScreenDbus, WithoutLogindTheDesktopsScreenSaverLocks) {
    FakeScreenSaver saver;
    // The object goes on the bus before the name is claimed, so whoever finds the service also
    // finds its Lock() method.
    ASSERT_TRUE(bus.bus().registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                         QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.bus().registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    SystemLock lock(bus.bus(), bus.bus());
    QSignalSpy finished(&lock, &SystemLock::finished);
    lock.lockNow();
    ASSERT_TRUE(finished.wait(kSettleMs));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(saver.locks, 1);
    // Name and path are given back while the local saver still exists.
    bus.bus().unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    bus.bus().unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
}

TEST_F(LockScreenDbus, WithNeitherServiceTheLockKeySaysSoOnce) {
    test::LogCapture log({QStringLiteral("nimbrel.lockscreen")});
    SystemLock lock(bus.bus(), bus.bus());
    QSignalSpy finished(&lock, &SystemLock::finished);
    // Both presses must report failure, yet the log may hold only one line at the end.
    for (int press = 0; press < 2; ++press) {
        lock.lockNow();
        ASSERT_TRUE(finished.wait(kSettleMs));
        // takeFirst() empties the spy, so the second round reads its own result and not the first
        // one's.
        EXPECT_FALSE(finished.takeFirst().first().toBool());
    }
    EXPECT_EQ(log.texts().size(), 1) << log.texts().join('\n').toStdString();
    // value(0) yields an empty string when nothing was logged, so a failed count above leads to a
    // second failed check here and not to a crash.
    EXPECT_TRUE(log.texts().value(0).contains(u"SystemLock"));
}

} // namespace
} // namespace nimbrel

#include "LockScreenDbusTest.moc"
