#pragma once

#include "platform/Time/Clock.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace nimbrel {

class FolderWatcher;

// Notices screenshots saved as files: images that arrive (written to the end, or moved in)
// in the system's screenshot folder and in the folder the user chose, and whose modification
// time is at most kMaxAge old. Each path is reported once until a restart. Screenshot tools
// keep no mark on their files here, so any new image in those folders counts.
//
// The system's folder is the first of its candidates that exists (the last one when none
// does). The better candidates are awaited: a screenshot folder made later, by the user or
// by a screenshot tool on a fresh home, is watched from the moment it appears and takes over,
// and the chosen folder is awaited the same way until it exists. Main thread only.
class ScreenshotWatcher final : public QObject {
    Q_OBJECT
public:
    // `systemFolders` answers the candidates for the system's screenshot folder, best first.
    ScreenshotWatcher(FolderWatcher& watcher, const Clock& clock,
                      std::function<QStringList()> systemFolders, QObject* parent = nullptr);

    // Receives each new screenshot.
    std::function<void(const QUrl&)> onNew;

    // `chosenFolder` is the user's own folder; empty leaves the system's alone.
    void start(const QString& chosenFolder);
    // Starts over, forgetting what was seen, when the chosen folder changes.
    void restart(const QString& chosenFolder);

    // The chosen folder when it is not the system's folder now.
    std::optional<QString> extraScope() const;
    // The system's screenshot folder now.
    QString systemFolder() const;
    // The folders watched now (the wanted ones that exist).
    QStringList folders() const;
    // The folders asked for, existing or awaited.
    QStringList wantedFolders() const { return m_wanted; }
    qsizetype seenCount() const { return m_seen.size(); }

    // The same folder, compared as whole cleaned paths ("/home/al2" is not "/home/al").
    static bool sameFolder(const QString& a, const QString& b);
    // The candidates up to the first that exists (all of them when none does).
    static QStringList systemWanted(const QStringList& candidates);

    static constexpr std::chrono::seconds kMaxAge{60};

private:
    QStringList wanted() const;
    // Asks the folder watcher for what is wanted now, when that changed.
    void follow();
    void handle(const QString& path);

    FolderWatcher& m_watcher;
    const Clock& m_clock;
    std::function<QStringList()> m_systemFolders;
    QString m_chosen;
    QStringList m_wanted;
    QSet<QString> m_seen;
    bool m_connected = false;
};

} // namespace nimbrel
