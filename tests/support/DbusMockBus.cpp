/*
 * Runs a private D-Bus daemon and a python3-dbusmock process as children of the test, and talks to
 * the mocked service over a connection of its own. start() must succeed first: it launches the
 * daemon, reads back the address and connects. startMock() then points the mock at that address
 * and waits for its service name. The property helpers go through the same blocking call() as
 * other methods, and the destructor takes everything down in reverse order.
 */
#include "tests/support/DbusMockBus.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

namespace nimbrel::test {
namespace {

// dbusmock is a module of Debian's own interpreter; a python3 earlier on PATH may lack it.
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Generous: it only keeps a broken setup from hanging the suite.
constexpr int kStartMs = 10000;

// Qt keeps connections by name for the whole process, so each bus takes a new number; a repeated
// name could hand back an earlier test's connection.
int s_connections = 0;

} // namespace

QString DbusMockBus::start(const QString& listenAddress) {
    if (!QFile::exists(daemonProgram))
        return QStringLiteral("dbus-daemon is not installed");
    // Importing the module is the test for it: the exit code is not 0 when the import fails or the
    // interpreter cannot be started. Done before the daemon starts, so nothing is left running.
    if (QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0)
        return QStringLiteral("python3-dbusmock is not installed");

    const QString listen = listenAddress.isEmpty() ? QStringLiteral("unix:path=") +
                                                         m_dir.filePath(QStringLiteral("bus"))
                                                   : listenAddress;
    m_daemon.start(daemonProgram,
                   {QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                    QStringLiteral("--address=") + listen, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    // A started process is not yet a usable bus. The daemon prints its address once it listens, so
    // the first line on its output is the sign to go on.
    if (!m_daemon.waitForStarted(kStartMs) ||
        !QTest::qWaitFor([&] { return m_daemon.canReadLine(); }, kStartMs))
        return QStringLiteral("dbus-daemon did not start");
    // The printed address is used rather than `listen`, as the daemon may complete it; the line
    // break has to come off.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();

    m_name = QStringLiteral("dbusmock-test-%1").arg(++s_connections);
    m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, m_name));
    if (!m_bus->isConnected())
        return QStringLiteral("cannot connect to the private bus");
    return {};
}

void DbusMockBus::startMock(const QString& templateName, const QString& parameters,
                            const QString& service) {
    // On failure the ASSERT returns from here, before `m_bus` is used below.
    ASSERT_TRUE(m_bus) << "start the bus first";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The mock is started with --system, and this variable makes that mean the private bus instead
    // of the machine's.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    m_mock.setProcessEnvironment(env);
    m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"),
                          QStringLiteral("--system"), QStringLiteral("-t"), templateName};
    // Null, not empty, means no parameters: an empty string that is not null is still passed on.
    if (!parameters.isNull())
        arguments << QStringLiteral("-p") << parameters;
    m_mock.start(kPython, arguments);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_bus->interface()->isServiceRegistered(service).value(); }, kStartMs))
        << "the " << templateName.toStdString() << " mock did not appear on the bus as "
        << service.toStdString();
}

void DbusMockBus::stopMock() {
    m_mock.terminate();
    m_mock.waitForFinished(kStartMs);
}

// The mock stops while its bus is still there, then our connection closes, then the daemon ends.
// `m_dir` is the first member and so is destroyed last, which keeps the socket's folder until the
// daemon is gone.
DbusMockBus::~DbusMockBus() {
    stopMock();
    if (m_bus)
        QDBusConnection::disconnectFromBus(m_name);
    m_daemon.terminate();
    m_daemon.waitForFinished(kStartMs);
}

QDBusMessage DbusMockBus::call(const QString& service, const QString& path,
                               const QString& interface, const QString& method,
                               const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // Blocks this thread without running its event loop, so the service called must not live in
    // the same thread.
    return m_bus->call(message);
}

void DbusMockBus::callOrFail(const QString& service, const QString& path, const QString& interface,
                             const QString& method, const QVariantList& arguments) {
    const QDBusMessage reply = call(service, path, interface, method, arguments);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage)
        << method.toStdString() << ": " << reply.errorMessage().toStdString();
}

QVariant DbusMockBus::property(const QString& service, const QString& path,
                               const QString& interface, const QString& name) {
    const QDBusMessage reply =
        call(service, path, kProperties, QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get returns its value wrapped in a D-Bus variant, so it is unwrapped twice: from the
    // argument to the QDBusVariant, then to the value inside.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

void DbusMockBus::setProperty(const QString& service, const QString& path, const QString& interface,
                              const QString& name, const QVariant& value) {
    // Set expects a variant as its third argument; without the QDBusVariant the value would go out
    // under its own type and not match the signature.
    callOrFail(service, path, kProperties, QStringLiteral("Set"),
               {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

} // namespace nimbrel::test
