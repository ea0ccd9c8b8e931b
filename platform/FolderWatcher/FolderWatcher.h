#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace nimbrel {

// Reports files that arrive in a set of folders (not their subfolders): a file counts as
// arrived once its writer closed it, or when it is moved or renamed into the folder, so a
// file written slowly is reported only when complete.
//
// A folder may be asked for before it exists (a fresh home has no picture folder yet): it is
// awaited through its nearest existing parent and watched from the moment it appears, and
// again each time it is removed and made anew. The files already in a folder when it
// appears are reported too, since a folder is often made with its first file. Main thread
// only.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Replaces the wanted folders, existing or not. Answers the ones watched now (those that
    // exist). The files already in them are not reported.
    virtual QStringList setFolders(const QStringList& folders) = 0;
    // The wanted folders that are watched now.
    virtual QStringList folders() const = 0;

signals:
    // The full path of a file that arrived. A file of a folder that appeared may be reported
    // twice (once found in it, once as it is closed).
    void fileArrived(const QString& path);
    // A wanted folder appeared or went away: folders() changed without setFolders(). The
    // files already in a folder that appeared are reported right after this signal, for each
    // folder that is still wanted then.
    void foldersChanged();
};

} // namespace nimbrel
