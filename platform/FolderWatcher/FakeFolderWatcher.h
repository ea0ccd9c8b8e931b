#pragma once

#include "platform/FolderWatcher/FolderWatcher.h"

namespace nimbrel {

// A watcher the test drives: it records the folders asked for (every one counts as watched,
// whether it exists or not) and reports arrivals when the test calls arrive().
class FakeFolderWatcher final : public FolderWatcher {
    Q_OBJECT
public:
    using FolderWatcher::FolderWatcher;

    QStringList setFolders(const QStringList& folders) override {
        ++setCount;
        m_folders.clear();
        for (const QString& folder : folders) {
            if (!folder.isEmpty() && !m_folders.contains(folder))
                m_folders.append(folder);
        }
        return m_folders;
    }
    QStringList folders() const override { return m_folders; }

    void arrive(const QString& path) { emit fileArrived(path); }
    // Something appeared or went away on disk.
    void change() { emit foldersChanged(); }

    int setCount = 0;

private:
    QStringList m_folders;
};

} // namespace nimbrel
