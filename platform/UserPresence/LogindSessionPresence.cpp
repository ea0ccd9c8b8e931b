/*
 * Folds four flags (sleeping, session active, session locked, screen saver on) into one away state
 * and announces changes of the whole. Sleep and saver signals are connected at construction, while
 * the session's own signals wait for an asynchronous reply that names its path. After that the
 * session's properties are read once and then followed through signals. Every flag is written
 * through update(), which compares away() before and after. Until the first replies or signals
 * arrive, the user counts as present.
 */
#include "platform/UserPresence/UserPresence.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcPresence, "nimbrel.presence")

namespace {
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// A Q_OBJECT class defined in a .cpp needs the .moc include at the end of the file.
class LogindSessionPresence final : public SessionPresence {
    Q_OBJECT
    // The logind session followed; empty until logind named it (or without logind).
    Q_PROPERTY(QString sessionPath MEMBER m_sessionPath CONSTANT)
public:
    LogindSessionPresence(const QDBusConnection& system, const QDBusConnection& session)
        : m_system(system), m_session(session) {
        m_system.connect(kLogin, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
                         SLOT(onPrepareForSleep(bool)));
        // The empty service name accepts this signal from whichever program sends it on that path.
        m_session.connect(QString(), QStringLiteral("/org/freedesktop/ScreenSaver"),
                          QStringLiteral("org.freedesktop.ScreenSaver"),
                          QStringLiteral("ActiveChanged"), this, SLOT(onSaverActive(bool)));
        // Signals come from the session's own object, so its path is asked for first.
        QDBusMessage call = QDBusMessage::createMethodCall(kLogin, kManagerPath, kManager,
                                                           QStringLiteral("GetSession"));
        call << QStringLiteral("auto");
        // Asynchronous, so construction does not wait on the bus; the call fails after 2000 ms. As
        // a child of this object, the watcher is destroyed with it and the lambda cannot run on a
        // dead object.
        auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    const QDBusPendingReply<QDBusObjectPath> reply = *w;
                    if (reply.isError())
                        return; // no logind session: sleep alone is followed
                    watchSession(reply.value().path());
                });
    }

    // m_active is the one flag that means away when false.
    bool away() const override { return m_sleeping || !m_active || m_locked || m_saver; }

private slots:
    void onPrepareForSleep(bool sleeping) { update(m_sleeping, sleeping); }
    void onSessionProperties(const QString&, const QVariantMap& changed, const QStringList&) {
        const auto active = changed.constFind(QStringLiteral("Active"));
        // A property missing from the map did not change, so its flag keeps its value.
        if (active != changed.constEnd())
            update(m_active, active->toBool());
        const auto locked = changed.constFind(QStringLiteral("LockedHint"));
        if (locked != changed.constEnd())
            update(m_locked, locked->toBool());
        // Some logind versions announce only that the properties changed.
        if (active == changed.constEnd() && locked == changed.constEnd())
            readSession();
    }
    void onLock() { update(m_locked, true); }
    void onUnlock() { update(m_locked, false); }
    void onSaverActive(bool active) { update(m_saver, active); }

private:
    void watchSession(const QString& path) {
        m_sessionPath = path;
        // The signals are connected before the first read, so a change made in between is not
        // missed.
        m_system.connect(kLogin, path, kProperties, QStringLiteral("PropertiesChanged"), this,
                         SLOT(onSessionProperties(QString, QVariantMap, QStringList)));
        m_system.connect(kLogin, path, kSession, QStringLiteral("Lock"), this, SLOT(onLock()));
        m_system.connect(kLogin, path, kSession, QStringLiteral("Unlock"), this, SLOT(onUnlock()));
        readSession();
    }
    void readSession() {
        if (m_sessionPath.isEmpty())
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(kLogin, m_sessionPath, kProperties,
                                                           QStringLiteral("GetAll"));
        call << kSession;
        auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* w) {
                    // Deleted later because the watcher is still emitting finished while this
                    // runs.
                    w->deleteLater();
                    const QDBusPendingReply<QVariantMap> reply = *w;
                    // A failed read leaves both flags as they were.
                    if (reply.isError())
                        return;
                    const QVariantMap values = reply.value();
                    if (values.contains(QStringLiteral("Active")))
                        update(m_active, values.value(QStringLiteral("Active")).toBool());
                    if (values.contains(QStringLiteral("LockedHint")))
                        update(m_locked, values.value(QStringLiteral("LockedHint")).toBool());
                });
    }
    // Here field is a reference to one of the four flags, so away() must be taken before the
    // assignment. If the screen locks while the saver is on, away() is true on both sides and
    // nothing is emitted; the signal comes when the last reason clears.
    void update(bool& field, bool value) {
        const bool before = away();
        field = value;
        if (away() != before) {
            qCInfo(lcPresence, "Presence: the user is %s", away() ? "away" : "back");
            emit awayChanged(away());
        }
    }

    QDBusConnection m_system;
    QDBusConnection m_session;
    QString m_sessionPath;
    bool m_sleeping = false;
    // Starts true so that a system without logind does not report the user as away.
    bool m_active = true;
    bool m_locked = false;
    bool m_saver = false;
};
} // namespace

std::unique_ptr<SessionPresence> createLogindSessionPresence(const QDBusConnection& system,
                                                             const QDBusConnection& session) {
    return std::make_unique<LogindSessionPresence>(system, session);
}

} // namespace nimbrel

#include "LogindSessionPresence.moc"
