/*
 * Locks through a chain of D-Bus calls, each begun in the reply handler of the one before:
 * GetSession gives the session's path, lockSession() locks that path, and an error at either step
 * moves on to lockThroughScreenSaver(). An error there ends in fail(). Each path ends in one
 * finished(), emitted from the event loop and not from inside lockNow(), so a caller may connect
 * right after calling.
 */
#include "app/LockScreen/SystemLock.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace nimbrel {

Q_DECLARE_LOGGING_CATEGORY(lcLockScreen)

namespace {
const QString kLogin = QStringLiteral("org.freedesktop.login1");
// The limit is for one call, not for the chain. If GetSession answers just in time and both Lock
// calls then time out, finished(false) comes after nearly 9 seconds.
constexpr int kTimeoutMs = 3000;
} // namespace

SystemLock::SystemLock(const QDBusConnection& system, const QDBusConnection& session,
                       QObject* parent)
    : QObject(parent), m_system(system), m_session(session) {}

void SystemLock::lockNow() {
    if (!m_system.isConnected()) {
        lockThroughScreenSaver();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        kLogin, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"));
    // logind resolves "auto" to a session itself, so no session id has to be known here.
    call << QStringLiteral("auto");
    // The watcher is a child of this object, which is also the connection's context: destroying
    // SystemLock during a call drops the answer instead of running the handler on a dead object.
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        // The handler runs inside the watcher's own signal, so the watcher may only be deleted
        // later.
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            lockThroughScreenSaver();
            return;
        }
        lockSession(reply.value().path());
    });
}

void SystemLock::lockSession(const QString& path) {
    const QDBusMessage call = QDBusMessage::createMethodCall(
        kLogin, path, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"));
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError()) {
            lockThroughScreenSaver();
            return;
        }
        qCInfo(lcLockScreen, "SystemLock: locked through logind");
        emit finished(true);
    });
}

void SystemLock::lockThroughScreenSaver() {
    if (!m_session.isConnected()) {
        // Reported from the event loop, like an answer.
        QMetaObject::invokeMethod(this, &SystemLock::fail, Qt::QueuedConnection);
        return;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"),
        QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Lock"));
    auto* watcher = new QDBusPendingCallWatcher(m_session.asyncCall(call, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError()) {
            fail();
            return;
        }
        qCInfo(lcLockScreen, "SystemLock: locked through the screen saver");
        emit finished(true);
    });
}

void SystemLock::fail() {
    // The flag is never reset: later failures stay out of the log, even after a success in
    // between, but each still emits finished(false).
    if (!m_loggedMissing) {
        m_loggedMissing = true;
        qCWarning(lcLockScreen, "⚠️ SystemLock: neither logind nor a screen saver can lock the "
                                "session — the lock key does nothing");
    }
    emit finished(false);
}

} // namespace nimbrel
