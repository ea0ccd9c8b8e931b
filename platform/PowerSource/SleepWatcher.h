#pragma once

#include <QObject>

#include <memory>

class QDBusConnection;

namespace nimbrel {

// Tells when the machine has come back from sleep (suspend or hibernation).
class SleepWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void woke();
};

// logind's PrepareForSleep(false) on `systemBus`; without logind it never reports.
std::unique_ptr<SleepWatcher> createLogindSleepWatcher(const QDBusConnection& systemBus);

} // namespace nimbrel
