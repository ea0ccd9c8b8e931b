#pragma once

#include <QByteArray>
#include <QString>

namespace nimbrel {

class UserDefaults;

// Launch at login through XDG autostart: <autostartDir>/nimbrel.desktop.
//
// The application asks for the entry at every start, but writes it only the first time and
// remembers that in the user defaults: a user who deleted the entry (or disabled it in the
// desktop's startup settings) is not overruled at the next start.
class LoginItem {
public:
    // Remembers that the entry was registered once (or turned off since).
    static constexpr const char* kRegisteredKey = "loginItem.registered.v1";

    LoginItem(UserDefaults& defaults, QString autostartDir, QString executablePath);
    // The user's $XDG_CONFIG_HOME/autostart and this program's own path.
    static LoginItem system(UserDefaults& defaults);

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

    UserDefaults* m_defaults;
    QString m_autostartDir;
    QString m_executablePath;
};

} // namespace nimbrel
