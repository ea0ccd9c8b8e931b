/*
 * Passes logind's PrepareForSleep(false) on as woke(). The constructor subscribes on the given
 * bus, and the slot drops the true that precedes a sleep.
 */
#include "platform/PowerSource/SleepWatcher.h"

#include <QDBusConnection>

namespace nimbrel {

namespace {

class LogindSleepWatcher final : public SleepWatcher {
    Q_OBJECT
public:
    explicit LogindSleepWatcher(const QDBusConnection& bus) : m_bus(bus) {
        m_bus.connect(QStringLiteral("org.freedesktop.login1"),
                      QStringLiteral("/org/freedesktop/login1"),
                      QStringLiteral("org.freedesktop.login1.Manager"),
                      QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    }

private slots:
    // true just before sleeping, false once the machine runs again.
    void onPrepareForSleep(bool sleeping) {
        if (!sleeping)
            emit woke();
    }

private:
    // A QDBusConnection is a shared handle, so this copy refers to the caller's connection and the
    // caller's own object may go first.
    QDBusConnection m_bus;
};

} // namespace

std::unique_ptr<SleepWatcher> createLogindSleepWatcher(const QDBusConnection& systemBus) {
    return std::make_unique<LogindSleepWatcher>(systemBus);
}

} // namespace nimbrel

#include "SleepWatcher.moc"
