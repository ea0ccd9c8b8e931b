#pragma once

#include <QByteArray>
#include <QString>

namespace nimbrel {

class UserDefaults;

// Launch at login through XDG autostart: <autostartDir>/nimbrel.desktop.
//
// The application asks for the entry at every start, but writes it only the first time and
// remembers that in the user defaults: a user who deleted the entry (or disabled it in the
// desktop's startup settings) is not overruled at the next start. One exception: an entry
// that still starts a program in a build folder is pointed at the installed program the
// first time that one runs, so logging in never starts a development build.
class LoginItem {
public:
    // Remembers that the entry was registered once (or turned off since).
    static constexpr const char* kRegisteredKey = "loginItem.registered.v1";

    LoginItem(UserDefaults& defaults, QString autostartDir, QString executablePath);
    // The user's $XDG_CONFIG_HOME/autostart and runningProgram().
    static LoginItem system(UserDefaults& defaults);

    // The running executable's real path, links resolved: the installed program when it runs
    // installed (whatever link started it), the build folder's when it runs from there.
    static QString runningProgram();
    // Whether `program` is a build rather than an installed copy: it sits in the bin folder
    // of a CMake build tree (<tree>/bin/<program> beside <tree>/CMakeCache.txt).
    static bool isBuildTreeProgram(const QString& program);

    // The entry exists, starts this executable and is not disabled (Hidden, or
    // X-GNOME-Autostart-enabled=false).
    bool isEnabled() const;

    // true: writes the entry unless it was registered before (or the user already has one
    // of their own there), and remembers the registration. false: removes the entry and
    // remembers that too, so the next start does not bring it back. Returns false when the
    // file could not be written or removed, after logging why.
    bool set(bool enabled);

    QString entryPath() const;
    // The file's contents for `executablePath`.
    static QByteArray desktopEntry(const QString& executablePath);

private:
    bool remember();
    bool writeEntry(const QString& path);
    // The entry at `path` is on and starts a program in a build folder other than ours.
    bool startsABuild(const QString& path) const;

    UserDefaults* m_defaults;
    QString m_autostartDir;
    QString m_executablePath;
};

} // namespace nimbrel
