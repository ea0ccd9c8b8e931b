#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace nimbrel::test {

// A private dbus-daemon that a test starts itself, standing in for the system bus, with
// python3-dbusmock templates run on it. Tests against it never touch (or depend on) the
// machine's own services. Everything it started is stopped when it goes.
class DbusMockBus {
public:
    static inline const QString daemonProgram = QStringLiteral("/usr/bin/dbus-daemon");

    DbusMockBus() = default;
    ~DbusMockBus();
    DbusMockBus(const DbusMockBus&) = delete;
    DbusMockBus& operator=(const DbusMockBus&) = delete;

    // Starts the daemon listening on `listenAddress` (a socket of its own when empty) and
    // connects to it. Empty when that worked; otherwise why not, for the test to skip with.
    // Also reports a missing python3-dbusmock, so that no test starts without it.
    QString start(const QString& listenAddress = {});

    // Runs dbusmock's `templateName` as the system bus's service, with `parameters` (a
    // JSON object for its -p; none when null), and waits until `service` is on the bus.
    // Fails the test when it does not appear. One mock at a time.
    void startMock(const QString& templateName, const QString& parameters, const QString& service);
    // The mock leaves the bus (nothing when none runs).
    void stopMock();

    QDBusConnection& bus() { return *m_bus; }
    QString address() const { return m_address; }

    // Calls a method and waits for the answer, an ErrorMessage included.
    QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& arguments = {});
    // The same, failing the test when the call errs (the mock's control methods, chiefly).
    void callOrFail(const QString& service, const QString& path, const QString& interface,
                    const QString& method, const QVariantList& arguments = {});

    // A property through org.freedesktop.DBus.Properties; invalid when there is no answer.
    QVariant property(const QString& service, const QString& path, const QString& interface,
                      const QString& name);
    // Fails the test when the service refuses.
    void setProperty(const QString& service, const QString& path, const QString& interface,
                     const QString& name, const QVariant& value);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QProcess m_mock;
    QString m_address;
    QString m_name;
    std::unique_ptr<QDBusConnection> m_bus;
};

} // namespace nimbrel::test
