// The panel backlight on a sysfs fixture, and its writes through logind's SetBrightness as
// python3-dbusmock plays logind on a private bus.
#include "platform/Backlight/SysfsBacklight.h"
#include "tests/support/DbusMockBus.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nimbrel;

namespace {

// Missing parent folders are made first, and an existing file is truncated, so a second call on
// the same path replaces its value. ASSERT_TRUE leaves only this helper: after a failed open the
// test is marked failed, but its caller carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// <root>/<name>/{type,max_brightness,brightness,actual_brightness}
void addDevice(const QString& root, const QString& name, const char* type, int max, int now) {
    // Both brightness files get the same number, so a test that needs them to differ must rewrite
    // one afterwards.
    const QString dir = root + QLatin1Char('/') + name;
    writeFile(dir + "/type", QByteArray(type) + "\n");
    writeFile(dir + "/max_brightness", QByteArray::number(max) + "\n");
    writeFile(dir + "/brightness", QByteArray::number(now) + "\n");
    writeFile(dir + "/actual_brightness", QByteArray::number(now) + "\n");
}

TEST(SysfsBacklight, PicksTheKernelsPreferredDeviceAndReadsItsLevel) {
    QTemporaryDir root;
    // The two devices stand at different fractions, 4800/19200 = 0.25 and 9/15 = 0.6, so the level
    // read below also shows which device it came from.
    addDevice(root.path(), "intel_backlight", "raw", 19200, 4800);
    addDevice(root.path(), "acpi_video0", "firmware", 15, 9);
    SysfsBacklight backlight(root.path(), QDBusConnection(QStringLiteral("none")));
    EXPECT_TRUE(backlight.available());
    EXPECT_EQ(backlight.device(), QStringLiteral("acpi_video0"));
    EXPECT_DOUBLE_EQ(*backlight.read(), 0.6);

    // Both files are spoiled so that neither can supply a level. The object is the one that just
    // read 0.6, so an earlier value must not be handed out again.
    writeFile(root.path() + "/acpi_video0/actual_brightness", "oops");
    writeFile(root.path() + "/acpi_video0/brightness", "oops");
    EXPECT_FALSE(backlight.read()) << "unreadable values are no level";

    QTemporaryDir empty;
    SysfsBacklight none(empty.path(), QDBusConnection(QStringLiteral("none")));
    EXPECT_FALSE(none.available());
    EXPECT_FALSE(none.read());

    // 0.5 × 15 = 7.5 goes up to 8, where cutting off the fraction would give 7. Levels outside 0…1
    // end at the nearest limit: 2.0 gives 15 and -1.0 gives 0.
    EXPECT_EQ(SysfsBacklight::rawValue(0.5, 15), 8u);
    EXPECT_EQ(SysfsBacklight::rawValue(2.0, 15), 15u);
    EXPECT_EQ(SysfsBacklight::rawValue(-1.0, 15), 0u);
}

TEST(SysfsBacklight, WritesThroughLogind) {
    test::DbusMockBus bus;
    if (const QString problem = bus.start(); !problem.isEmpty())
        GTEST_SKIP() << "cannot run logind's mock here: " << problem.toStdString();
    const QString service = QStringLiteral("org.freedesktop.login1");
    const QString session = QStringLiteral("/org/freedesktop/login1/session/auto");
    const QString mock = QStringLiteral("org.freedesktop.DBus.Mock");
    bus.startMock(QStringLiteral("logind"), {}, service);
    // The session object has to exist before a method can be added to it, and the mock must own
    // the service name before either call.
    bus.callOrFail(service, QStringLiteral("/org/freedesktop/login1"), mock,
                   QStringLiteral("AddObject"),
                   {session, QStringLiteral("org.freedesktop.login1.Session"), QVariantMap(),
                    QVariant::fromValue(QList<QVariant>{})});
    // "ssu" is the subsystem, the device name and an unsigned raw value. The empty output
    // signature and empty body make the mocked method return nothing; the mock still records the
    // call.
    bus.callOrFail(service, session, mock, QStringLiteral("AddMethod"),
                   {QStringLiteral("org.freedesktop.login1.Session"),
                    QStringLiteral("SetBrightness"), QStringLiteral("ssu"), QString(), QString()});

    QTemporaryDir root;
    addDevice(root.path(), "intel_backlight", "raw", 19200, 4800);
    SysfsBacklight backlight(root.path(), bus.bus());
    // 0.25 × 19200 = 4800, which the fixture's files already hold, so they could not prove a
    // write. The evidence is the call the mock recorded.
    backlight.set(0.25);

    QString calls;
    // The recorded calls are polled, as the request may reach the mock after set() has returned.
    // On a timeout `calls` stays empty and the comparison at the end fails too.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QDBusMessage reply =
                bus.call(service, session, mock, QStringLiteral("GetMethodCalls"),
                         {QStringLiteral("SetBrightness")});
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                return false;
            // The reply is an array of (timestamp, argument list) structures, which has to be
            // unpacked in exactly that nesting.
            const auto arg = reply.arguments().first().value<QDBusArgument>();
            QList<QPair<quint64, QVariantList>> list;
            arg.beginArray();
            while (!arg.atEnd()) {
                quint64 stamp = 0;
                QVariantList args;
                arg.beginStructure();
                arg >> stamp >> args;
                arg.endStructure();
                list.append({stamp, args});
            }
            arg.endArray();
            if (list.isEmpty())
                return false;
            // Only the first recorded call is compared, its arguments joined with commas into one
            // string.
            QStringList parts;
            for (const QVariant& v : list.first().second)
                parts << v.toString();
            calls = parts.join(',');
            return true;
        },
        60000));
    EXPECT_EQ(calls, QStringLiteral("backlight,intel_backlight,4800"));
}

} // namespace
