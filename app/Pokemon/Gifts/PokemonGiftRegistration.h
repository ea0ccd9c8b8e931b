#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace nimbrel {

class ProcessRunner;

// Makes the desktop open ".pokegift" files with this program: the gift file type
// (shared-mime-info) and a menu entry that names the type and takes the file (%f). An
// installation brings both; a program run from its build folder adds them for the user at
// its first start, where no copy is found, and asks the desktop's databases to catch up
// (each tool run by its absolute path with fixed arguments, and only when it is installed).
class PokemonGiftRegistration {
public:
    struct Deps {
        QString dataHome;     // $XDG_DATA_HOME
        QStringList dataDirs; // $XDG_DATA_DIRS
        QString executable;   // this program, for the menu entry's Exec
        ProcessRunner& runner;
        // The absolute path of an installed tool, empty when there is none.
        std::function<QString(const QString& name)> findTool;
    };
    static constexpr const char* kMimePackage = "nimbrel-pokemon-gift.xml";
    static constexpr const char* kDesktopEntry = "nimbrel.desktop";

    explicit PokemonGiftRegistration(Deps deps);

    // What was written; existing files are never replaced.
    struct Outcome {
        bool wroteMimeType = false;
        bool wroteEntry = false;
    };
    Outcome registerWhereMissing();

    // The type's shared-mime-info package, as installed.
    static QByteArray mimePackage();
    // The user's menu entry for this program.
    static QByteArray desktopEntry(const QString& executable);

private:
    bool foundInDataDirs(const QString& relative) const;
    Deps m_deps;
};

} // namespace nimbrel
