#pragma once

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

namespace nimbrel {

// Whether someone is at the machine: the X server's idle time (time since the last key or
// pointer input) where it can be read, else the login session's idle hint from logind.
// Features that act on the user's behalf (logging a drink at a reminder) ask this first.
class SessionActivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Time since the last input, when the display server tells.
    virtual std::optional<std::chrono::milliseconds> inputIdle() const = 0;
    // logind's IdleHint for our session, once it has answered.
    virtual std::optional<bool> idleHint() const = 0;

    // Input within `window` where the idle time is known; otherwise not marked idle by
    // logind; with neither known, active (the old behaviour).
    bool activeWithin(std::chrono::milliseconds window) const;
};

// The X11 idle time (XScreenSaver extension) and logind over the system bus. Either part
// that is missing answers nothing.
std::unique_ptr<SessionActivity> createLinuxSessionActivity();

// The test double: set the answers directly.
class FakeSessionActivity final : public SessionActivity {
public:
    std::optional<std::chrono::milliseconds> idle;
    std::optional<bool> hint;

    std::optional<std::chrono::milliseconds> inputIdle() const override { return idle; }
    std::optional<bool> idleHint() const override { return hint; }
};

} // namespace nimbrel
