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
// in the system's screenshot folder and, when it is another folder, the one the user chose,
// and whose modification time is at most kMaxAge old. Each path is reported once until a
// restart. Screenshot tools keep no mark on their files here, so any new image in those
// folders counts. Main thread only.
class ScreenshotWatcher final : public QObject {
    Q_OBJECT
public:
    // `systemFolder` answers the system's screenshot folder at each start.
    ScreenshotWatcher(FolderWatcher& watcher, const Clock& clock,
                      std::function<QString()> systemFolder, QObject* parent = nullptr);

    // Receives each new screenshot.
    std::function<void(const QUrl&)> onNew;

    void start(const QString& extraFolder);
    // Starts over, forgetting what was seen, when the extra folder to watch changes.
    void restart(const QString& extraFolder);

    std::optional<QString> extraScope() const { return m_extraScope; }
    QStringList folders() const;
    qsizetype seenCount() const { return m_seen.size(); }

    // The same folder, compared as whole cleaned paths ("/home/al2" is not "/home/al").
    static bool sameFolder(const QString& a, const QString& b);

    static constexpr std::chrono::seconds kMaxAge{60};

private:
    std::optional<QString> wantedExtra(const QString& extraFolder) const;
    void handle(const QString& path);

    FolderWatcher& m_watcher;
    const Clock& m_clock;
    std::function<QString()> m_systemFolder;
    QString m_base;
    std::optional<QString> m_extraScope;
    QSet<QString> m_seen;
    bool m_connected = false;
};

} // namespace nimbrel
