#include "app/Island/Welcome/WelcomeCenter.h"

#include "platform/Storage/UserDefaults.h"

#include <QLoggingCategory>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcWelcome, "nimbrel.welcome")

WelcomeCenter::WelcomeCenter(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults) {}

void WelcomeCenter::noteLaunch(const QStringList& arguments) {
    if (arguments.contains(QLatin1String(kWelcomeSwitch))) {
        m_pending = true;
        qCInfo(lcWelcome, "Welcome: due (asked for on the command line)");
        return;
    }
    // Any kind other than a true truth value counts as not seen. A defaults file that could
    // not be read at all and was moved aside was left by earlier runs: not a first start.
    const bool seen = m_defaults.boolValue(QLatin1String(kSeenKey)).value_or(false) ||
                      !m_defaults.movedAsidePath().isEmpty();
    m_pending = !seen;
    if (m_pending)
        qCInfo(lcWelcome, "Welcome: due (not seen yet)");
}

void WelcomeCenter::startIfNeeded() {
    if (m_started)
        return;
    m_started = true;
    if (!m_pending)
        return;
    m_pending = false;
    qCInfo(lcWelcome, "Welcome: shown");
    setActive(true);
}

void WelcomeCenter::finish() {
    if (!m_defaults.setValue(QLatin1String(kSeenKey), true))
        qCWarning(lcWelcome, "⚠️ Welcome: finish could not store %s; it will show again",
                  kSeenKey);
    qCInfo(lcWelcome, "Welcome: finished");
    setActive(false);
}

void WelcomeCenter::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

} // namespace nimbrel
