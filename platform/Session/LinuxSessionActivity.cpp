/*
 * Reports user idleness from two independent sources: the XScreenSaver extension, queried on each
 * inputIdle() call, and logind's IdleHint, cached in m_hint. The constructor subscribes to
 * property changes and then requests the current value asynchronously, so idleHint() stays empty
 * until the event loop delivers a reply or a change. A source that cannot be reached leaves its
 * own answer empty and the other one working.
 */
#include "platform/Session/SessionActivity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcSession, "nimbrel.session")

namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");
// logind's alias for the session of the calling process.
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIdleHint = QStringLiteral("IdleHint");
constexpr int kReadTimeoutMs = 5000;

class LinuxSessionActivity final : public SessionActivity {
    Q_OBJECT
public:
    LinuxSessionActivity() : m_bus(QDBusConnection::systemBus()) {
        // A connection of our own: the toolkit's display stays the toolkit's alone.
        if (qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            m_display = XOpenDisplay(nullptr);
            int event = 0, error = 0;
            // The && keeps a null display out of the query, and makes m_hasIdle imply an open
            // m_display, which inputIdle() relies on.
            m_hasIdle = m_display && XScreenSaverQueryExtension(m_display, &event, &error);
        }
        if (!m_bus.isConnected())
            return;
        // Subscribed before the first read, so a change that happens while the read is under way
        // is still noticed.
        m_bus.connect(kLogin, kSessionPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                      SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        readHint();
    }

    ~LinuxSessionActivity() override {
        if (m_display)
            XCloseDisplay(m_display);
    }

    std::optional<std::chrono::milliseconds> inputIdle() const override {
        if (!m_hasIdle)
            return std::nullopt;
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        if (!info)
            return std::nullopt;
        std::optional<std::chrono::milliseconds> idle;
        // A failed query leaves `idle` empty, and the allocated info is freed on either path.
        if (XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), info))
            idle = std::chrono::milliseconds(info->idle);
        XFree(info);
        return idle;
    }

    std::optional<bool> idleHint() const override { return m_hint; }

private slots:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated) {
        // PropertiesChanged covers every interface of the object, and its first argument names the
        // one concerned.
        if (interface != kSessionInterface)
            return;
        // The signal either carries the new value or merely lists the name as invalidated; the
        // latter needs a fresh read.
        if (changed.contains(kIdleHint))
            m_hint = changed.value(kIdleHint).toBool();
        else if (invalidated.contains(kIdleHint))
            readHint();
    }

private:
    void readHint() {
        QDBusMessage call = QDBusMessage::createMethodCall(kLogin, kSessionPath, kProperties,
                                                           QStringLiteral("Get"));
        call << kSessionInterface << kIdleHint;
        // As a child of this object the watcher goes with it, so a late reply cannot reach a
        // destroyed session.
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kReadTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    const QDBusPendingReply<QDBusVariant> reply = *w;
                    if (reply.isError()) {
                        qCInfo(lcSession, "Session: logind gives no idle hint (%s)",
                               qPrintable(reply.error().name()));
                        // An error leaves m_hint as it was: empty after a failed first read,
                        // otherwise the last known value.
                        return;
                    }
                    // Get wraps its result in a D-Bus variant, hence the extra unwrapping before
                    // toBool().
                    m_hint = reply.value().variant().toBool();
                });
    }

    QDBusConnection m_bus;
    Display* m_display = nullptr;
    bool m_hasIdle = false;
    std::optional<bool> m_hint;
};

} // namespace

std::unique_ptr<SessionActivity> createLinuxSessionActivity() {
    return std::make_unique<LinuxSessionActivity>();
}

} // namespace nimbrel

#include "LinuxSessionActivity.moc"
