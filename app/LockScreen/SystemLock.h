#pragma once

#include <QDBusConnection>
#include <QObject>

namespace nimbrel {

// Locks the session at once: logind's Session.Lock() for our session (what
// `loginctl lock-session` does), else the desktop's org.freedesktop.ScreenSaver.Lock().
// When neither answers it says so once in the log and does nothing. Calls are
// asynchronous. Main thread only.
class SystemLock final : public QObject {
    Q_OBJECT
public:
    SystemLock(const QDBusConnection& system, const QDBusConnection& session,
               QObject* parent = nullptr);

    void lockNow();

signals:
    // The outcome of one lockNow(): whether some service accepted the request.
    void finished(bool accepted);

private:
    void lockSession(const QString& path);
    void lockThroughScreenSaver();
    void fail();

    QDBusConnection m_system;
    QDBusConnection m_session;
    bool m_loggedMissing = false;
};

} // namespace nimbrel
