#pragma once

#include "app/Localization/AppLang.h"
#include "platform/Storage/Paths.h"

#include <QTimeZone>
#include <QUuid>

#include <functional>
#include <optional>

namespace nimbrel {

class Clock;
class Scheduler;
class UserDefaults;
class MemoryUserDefaults;

// What the settings model needs from outside: where it persists, time, the calendar, and a
// few facts owned by other subsystems. Tests build one with fakes; the application uses
// system().
struct SettingsEnvironment {
    // The store a live instance loads from and saves to. A template instance never uses it.
    UserDefaults* defaults = nullptr;
    const Clock* clock = nullptr;
    Scheduler* scheduler = nullptr;
    Paths paths;
    // The user's calendar: "today" of the water log and the month of the season.
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    // Width of a built-in notch, if the machine has one. Linux screens have none.
    std::function<std::optional<double>()> notchWidth = [] {
        return std::optional<double>();
    };
    // Whether some coding agent is working, waiting or done (the agent monitor's hasActive).
    std::function<bool()> agentsActive = [] {
        return false;
    };
    // Whether the system-wide equaliser can run here (the audio tap's backend is available).
    std::function<bool()> equalizerAvailable = [] {
        return false;
    };
    // Identities of grid tiles and quick links.
    std::function<QUuid()> newId = [] {
        return QUuid::createUuid();
    };

    // The real clock, the main scheduler, the standard user defaults, the process's paths
    // and time zone; the equaliser counts as available while PipeWire runs.
    static SettingsEnvironment system();
    // The real clock, the main scheduler and the process's paths over `memory`, into which
    // the stored settings document is copied without touching the file (nor waiting for its
    // lock): what a run changes stays in memory. For the developer sheets.
    static SettingsEnvironment detached(MemoryUserDefaults& memory);
    // The interface language every later detached() environment's settings take in place of
    // the stored one (a developer sheet run with `--lang CODE`); nothing keeps the stored one.
    static void setDetachedLanguage(std::optional<AppLang> lang);
};

} // namespace nimbrel
