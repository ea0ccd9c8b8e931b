/*
 * Merges two D-Bus sources, logind on the system connection and the freedesktop ScreenSaver signal
 * on the session connection, into a single locked state. The constructor subscribes to the saver
 * signal and asks logind which session to follow; the answer leads to watchSession(), which
 * subscribes to that session and then reads its LockedHint. Reports from both sources end in
 * update(), which announces a change only when the merged state flips and keeps the display watch
 * running only while that state is locked.
 */
#include "app/LockScreen/ScreenLockMonitor.h"

#include "platform/DisplayPower/DisplayPower.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace nimbrel {

namespace {
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

class LinuxScreenLockMonitor final : public ScreenLockMonitor {
    Q_OBJECT
public:
    LinuxScreenLockMonitor(const QDBusConnection& system, const QDBusConnection& session,
                           std::unique_ptr<DisplayPowerState> displays, Scheduler* scheduler)
        : m_system(system), m_session(session), m_displayState(std::move(displays)) {
        // Without both a display state and a scheduler there is no watch: m_displays stays null,
        // displaysSlept and displaysWoke are not emitted from here, and update() has to check the
        // pointer.
        if (m_displayState && scheduler) {
            m_displays = new DisplayPowerWatch(*m_displayState, *scheduler, this);
            connect(m_displays, &DisplayPowerWatch::slept, this, &ScreenLockMonitor::displaysSlept);
            connect(m_displays, &DisplayPowerWatch::woke, this, &ScreenLockMonitor::displaysWoke);
        }
        // The empty service name accepts the signal from whichever program sends it on this path,
        // so no particular screensaver has to be running yet.
        m_session.connect(QString(), QStringLiteral("/org/freedesktop/ScreenSaver"),
                          QStringLiteral("org.freedesktop.ScreenSaver"),
                          QStringLiteral("ActiveChanged"), this, SLOT(onSaverActive(bool)));
        QDBusMessage call = QDBusMessage::createMethodCall(
            kLogin, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"));
        // "auto" lets logind pick the session, so a caller outside a session of its own can still
        // get the user's graphical one.
        call << QStringLiteral("auto");
        // Asynchronous with a limit of 2000 ms: the constructor returns before the session is
        // known, and a slow or absent logind does not block the thread.
        auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    const QDBusPendingReply<QDBusObjectPath> reply = *w;
                    // On an error or timeout no session is watched and the saver signal remains
                    // the only source.
                    if (!reply.isError())
                        watchSession(reply.value().path());
                });
    }

private slots:
    // logind sends this for other properties too, so a change set without LockedHint leaves the
    // state as it was. A name listed only as invalidated, the third argument, carries no value and
    // is ignored.
    void onSessionProperties(const QString&, const QVariantMap& changed, const QStringList&) {
        const auto locked = changed.constFind(QStringLiteral("LockedHint"));
        if (locked != changed.constEnd())
            update(m_sessionLocked, locked->toBool());
    }
    // The signal counts as locked at once, without waiting for LockedHint; when the hint follows
    // with the same value, update() finds no change and stays silent.
    void onLock() { update(m_sessionLocked, true); }
    void onUnlock() { update(m_sessionLocked, false); }
    void onSaverActive(bool active) { update(m_saverActive, active); }

private:
    void watchSession(const QString& path) {
        m_system.connect(kLogin, path, kProperties, QStringLiteral("PropertiesChanged"), this,
                         SLOT(onSessionProperties(QString, QVariantMap, QStringList)));
        m_system.connect(kLogin, path, kSession, QStringLiteral("Lock"), this, SLOT(onLock()));
        m_system.connect(kLogin, path, kSession, QStringLiteral("Unlock"), this, SLOT(onUnlock()));
        // A session locked before it was watched (the program started while locked, or a
        // lock that came before logind answered) is announced too. Asked after the signals
        // are connected, so a change is seen either in the answer or in a later signal.
        QDBusMessage get =
            QDBusMessage::createMethodCall(kLogin, path, kProperties, QStringLiteral("Get"));
        get << kSession << QStringLiteral("LockedHint");
        auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(get, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    const QDBusPendingReply<QDBusVariant> reply = *w;
                    // Only a true answer is applied. A false or failed one leaves the field to its
                    // initial value and to whatever the signals have reported meanwhile.
                    if (!reply.isError() && reply.value().variant().toBool())
                        update(m_sessionLocked, true);
                });
    }
    // `field` must be one of the two flags below, since the merged state is computed before and
    // after writing through it. Example: the saver starts (false to true, locked is emitted), the
    // session locks (true to true, silent), the saver stops (still true, silent), the session
    // unlocks (true to false, unlocked is emitted).
    void update(bool& field, bool value) {
        const bool before = m_sessionLocked || m_saverActive;
        field = value;
        const bool now = m_sessionLocked || m_saverActive;
        if (now == before)
            return;
        // Switched before the signal goes out, so whoever handles locked or unlocked finds the
        // display watch already in the matching state.
        if (m_displays)
            m_displays->setWatching(now);
        if (now)
            emit locked();
        else
            emit unlocked();
    }

    QDBusConnection m_system;
    QDBusConnection m_session;
    // Owned here because the watch is given only a reference to it.
    std::unique_ptr<DisplayPowerState> m_displayState;
    DisplayPowerWatch* m_displays = nullptr;
    bool m_sessionLocked = false;
    bool m_saverActive = false;
};
} // namespace

// The class is local to this file, so callers get it through this function and see only the
// ScreenLockMonitor interface.
std::unique_ptr<ScreenLockMonitor>
createLinuxScreenLockMonitor(const QDBusConnection& system, const QDBusConnection& session,
                             std::unique_ptr<DisplayPowerState> displays, Scheduler* scheduler) {
    return std::make_unique<LinuxScreenLockMonitor>(system, session, std::move(displays),
                                                    scheduler);
}

} // namespace nimbrel

#include "LinuxScreenLockMonitor.moc"
