#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace nimbrel {

// Every location the application reads or writes, from the XDG base-directory variables
// (with their standard defaults) and the XDG user folders. A value type: tests build one
// from a made-up environment; the process uses current().
class Paths {
public:
    static Paths fromEnvironment(const QProcessEnvironment& env);
    // The process-wide instance, read from the environment on first use.
    static const Paths& current();

    QString home() const { return m_home; }
    QString configHome() const { return m_configHome; } // $XDG_CONFIG_HOME or ~/.config
    QString dataHome() const { return m_dataHome; }     // $XDG_DATA_HOME or ~/.local/share
    QString cacheHome() const { return m_cacheHome; }   // $XDG_CACHE_HOME or ~/.cache
    // Where shared data (desktop entries, icons) is looked for, most important first:
    // dataHome(), then each absolute folder of $XDG_DATA_DIRS (or /usr/local/share and
    // /usr/share).
    QStringList dataDirs() const;
    // $XDG_RUNTIME_DIR when it is set, absolute, a folder and private to this user; else
    // empty (callers that need one then fall back to a private folder of their own).
    QString runtimeDir() const;

    QString configDir() const;     // <configHome>/Nimbrel
    QString defaultsFile() const;  // <configHome>/Nimbrel/defaults.json
    QString appSupportDir() const; // <dataHome>/Nimbrel
    QString cacheDir() const;      // <cacheHome>/Nimbrel
    // <dataHome>/Nimbrel/written-folders: the folders the atomic writer wrote into
    // (WrittenFolders.h), cleaned of stale temporaries at start.
    QString writtenFoldersFile() const;

    // XDG user folders from <configHome>/user-dirs.dirs, else ~/Pictures and ~/Desktop.
    QString picturesDir() const;
    QString desktopDir() const;
    // <Pictures>/Screenshots, where screenshot tools on this desktop save by default.
    QString screenshotsDir() const;

    // A folder below the application-support folder (created 0700, with the parents that
    // are ours), or empty when `relative` is not a plain relative path or it cannot be made.
    QString appSupportPath(const QString& relative) const;

    // Creates `dir` (and missing parents) and takes access to it away from other users; the
    // reason when it fails ("it is read-only (mode 0500)"). A folder linked in from elsewhere
    // (as dotfile managers do) is followed and its mode left as the user set it; a folder
    // without write access for its owner, made read-only on purpose, is refused rather than
    // changed. Checked on the mode bits, since the system lets root write there anyway.
    static bool ensurePrivateDir(const QString& dir, QString* problem = nullptr);
    // True when `name` can be used as exactly one path component: not empty, not "." or
    // "..", no '/' or NUL, at most 255 bytes in UTF-8. Check every name built from outside
    // text before it becomes part of a path.
    static bool isSafeComponent(const QString& name);
    // True for "a/b/c" made of safe components (no leading '/', no empty or dot parts).
    static bool isSafeRelativePath(const QString& path);

private:
    QString userDir(const char* key, const QString& fallbackName) const;

    QString m_home;
    QString m_configHome;
    QString m_dataHome;
    QString m_cacheHome;
    QStringList m_systemDataDirs;
    QString m_runtimeDir;
};

} // namespace nimbrel
