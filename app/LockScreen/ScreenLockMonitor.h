#pragma once

#include <QObject>

#include <memory>

class QDBusConnection;

namespace nimbrel {

class DisplayPowerState;
class Scheduler;

// The system's announcements that the lock screen follows: the session locked and
// unlocked, the displays gone to sleep and woken.
class ScreenLockMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void locked();
    void unlocked();
    void displaysSlept();
    void displaysWoke();
};

// logind on the system bus (the session's LockedHint and its Lock and Unlock signals) and
// the desktop's screen saver on the session bus (ActiveChanged). Each change is announced
// once, whichever service reports it first. Missing services simply never report.
// With `displays` (and `scheduler` to read it on), the displays' sleep and wake are
// announced too, read only while the session is locked, which is when they matter.
std::unique_ptr<ScreenLockMonitor>
createLinuxScreenLockMonitor(const QDBusConnection& system, const QDBusConnection& session,
                             std::unique_ptr<DisplayPowerState> displays = nullptr,
                             Scheduler* scheduler = nullptr);

} // namespace nimbrel
