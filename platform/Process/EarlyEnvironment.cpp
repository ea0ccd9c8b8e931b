/*
 * One process-wide flag, which goes from false to true and never back, decides whether
 * setEarlyEnvironment() may still write.
 */
#include "platform/Process/EarlyEnvironment.h"

#include <QLoggingCategory>
#include <QtGlobal>

#include <atomic>

namespace nimbrel {

namespace {
Q_LOGGING_CATEGORY(lcEnvironment, "nimbrel.process")

std::atomic<bool>& shared() {
    static std::atomic<bool> value{false};
    return value;
}
} // namespace

bool setEarlyEnvironment(const char* name, const QByteArray& value) {
    if (shared().load()) {
        qCWarning(lcEnvironment,
                  "⚠️ Environment: %s is not set: other threads already read the environment",
                  name);
        return false;
    }
    // A variable set to an empty string counts as set. True here means that it exists, not that it
    // holds `value`.
    if (qEnvironmentVariableIsSet(name))
        return true;
    return qputenv(name, value);
}

void shareEnvironment() {
    shared().store(true);
}

bool environmentShared() {
    return shared().load();
}

} // namespace nimbrel
