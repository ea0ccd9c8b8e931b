#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace nimbrel {

// Reports files that arrive in a set of folders (not their subfolders): a file counts as
// arrived once its writer closed it, or when it is moved or renamed into the folder, so a
// file written slowly is reported only when complete. Main thread only.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Replaces the watched folders. Folders that do not exist are skipped; answers the
    // ones that are watched.
    virtual QStringList setFolders(const QStringList& folders) = 0;
    virtual QStringList folders() const = 0;

signals:
    // The full path of a file that arrived.
    void fileArrived(const QString& path);
};

} // namespace nimbrel
