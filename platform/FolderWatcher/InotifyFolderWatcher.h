#pragma once

#include "platform/FolderWatcher/FolderWatcher.h"

#include <QHash>
#include <QSet>

#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace nimbrel {

// inotify, read from the event loop through a socket notifier: nothing runs while the
// folders are quiet. A watched folder is watched for files closed after writing or moved in
// and for its own removal; the nearest existing parent of an awaited folder for folders made
// or moved into it. One watch serves a folder in both roles.
class InotifyFolderWatcher final : public FolderWatcher {
    Q_OBJECT
public:
    // At most this many files (the newest) are reported of a folder that appeared.
    static constexpr int kMaxFilesOfNewFolder = 32;

    explicit InotifyFolderWatcher(QObject* parent = nullptr);
    ~InotifyFolderWatcher() override;

    QStringList setFolders(const QStringList& folders) override;
    QStringList folders() const override { return m_folders; }

    bool isValid() const { return m_fd >= 0; }
    // The folders watched as the nearest existing parents of awaited ones (for tests).
    QStringList awaitedThrough() const;

private:
    struct Watch {
        QString path;
        std::uint32_t mask = 0;
        bool folder = false; // a wanted folder, whose files are reported
    };

    void readEvents();
    // Watches what the wanted folders need now, drops the other watches and answers whether
    // the watched folders changed. Repeats while a folder appeared meanwhile.
    bool resolve();
    bool resolveOnce();
    void reportFilesIn(const QString& folder);

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QStringList m_wanted;
    QStringList m_folders;
    QHash<int, Watch> m_watches; // watch descriptor → what it watches
    bool m_warned = false;
};

} // namespace nimbrel
