#pragma once

#include "platform/FolderWatcher/FolderWatcher.h"

#include <QHash>

#include <memory>

class QSocketNotifier;

namespace nimbrel {

// inotify with IN_CLOSE_WRITE and IN_MOVED_TO on each folder, read from the event loop
// through a socket notifier: nothing runs while the folders are quiet.
class InotifyFolderWatcher final : public FolderWatcher {
    Q_OBJECT
public:
    explicit InotifyFolderWatcher(QObject* parent = nullptr);
    ~InotifyFolderWatcher() override;

    QStringList setFolders(const QStringList& folders) override;
    QStringList folders() const override { return m_folders; }

    bool isValid() const { return m_fd >= 0; }

private:
    void readEvents();
    void unwatchAll();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<int, QString> m_watches; // watch descriptor → folder
    QStringList m_folders;
};

} // namespace nimbrel
