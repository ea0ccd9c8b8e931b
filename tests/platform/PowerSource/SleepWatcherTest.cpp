// The wake-up after sleep, as python3-dbusmock plays logind on a private bus.
#include "platform/PowerSource/SleepWatcher.h"
#include "tests/support/DbusMockBus.h"

#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(SleepWatcher, ReportsTheWakeAfterSleepOnly) {
    test::DbusMockBus bus;
    if (const QString problem = bus.start(); !problem.isEmpty())
        GTEST_SKIP() << "cannot run logind's mock here: " << problem.toStdString();
    const QString service = QStringLiteral("org.freedesktop.login1");
    const QString manager = QStringLiteral("/org/freedesktop/login1");
    bus.startMock(QStringLiteral("logind"), {}, service);

    auto watcher = createLogindSleepWatcher(bus.bus());
    QSignalSpy woke(watcher.get(), &SleepWatcher::woke);
    const auto prepareForSleep = [&](bool sleeping) {
        bus.callOrFail(service, manager, QStringLiteral("org.freedesktop.DBus.Mock"),
                       QStringLiteral("EmitSignal"),
                       {QStringLiteral("org.freedesktop.login1.Manager"),
                        QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
                        QVariantList{sleeping}});
    };

    // Signals arrive in order: once the second wake-up is counted, the going-to-sleep
    // before it has been handled too, and must not have counted.
    prepareForSleep(true);
    prepareForSleep(false);
    prepareForSleep(true);
    prepareForSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return woke.count() >= 2; }, 60000));
    EXPECT_EQ(woke.count(), 2);
}

} // namespace
} // namespace nimbrel
