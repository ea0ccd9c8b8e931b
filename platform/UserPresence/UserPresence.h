#pragma once

#include <QObject>

#include <memory>
#include <optional>

class QDBusConnection;

namespace nimbrel {

// How long the user has not touched the pointer or keyboard.
class IdleTime {
public:
    virtual ~IdleTime() = default;
    // Seconds since the last input of any kind; nothing when it cannot be known.
    virtual std::optional<double> seconds() const = 0;
};

// The X server's own count (the XScreenSaver extension), which every input event resets.
// Null off X11 or without the extension.
std::unique_ptr<IdleTime> createX11IdleTime();

// Whether the user is away from this session: the machine sleeping, another session in
// front (a user switch), or the screen locked. Announces every change of the whole.
class SessionPresence : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool away() const = 0;

signals:
    void awayChanged(bool away);
};

// logind on the system bus (PrepareForSleep, the session's Active and LockedHint, its Lock
// and Unlock signals) and the desktop's screen saver on the session bus (ActiveChanged).
// Services that are missing simply never report.
std::unique_ptr<SessionPresence> createLogindSessionPresence(const QDBusConnection& system,
                                                             const QDBusConnection& session);

} // namespace nimbrel
