#include "app/FileTray/ScreenshotWatcher.h"

#include "app/FileTray/Thumbnailer.h"
#include "platform/FolderWatcher/FolderWatcher.h"

#include <QDir>
#include <QFileInfo>

namespace nimbrel {

ScreenshotWatcher::ScreenshotWatcher(FolderWatcher& watcher, const Clock& clock,
                                     std::function<QString()> systemFolder, QObject* parent)
    : QObject(parent), m_watcher(watcher), m_clock(clock), m_systemFolder(std::move(systemFolder)) {
}

bool ScreenshotWatcher::sameFolder(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

std::optional<QString> ScreenshotWatcher::wantedExtra(const QString& extraFolder) const {
    const QString base = m_systemFolder ? m_systemFolder() : QString();
    if (extraFolder.isEmpty() || sameFolder(extraFolder, base))
        return std::nullopt;
    return QDir::cleanPath(extraFolder);
}

QStringList ScreenshotWatcher::folders() const {
    return m_watcher.folders();
}

void ScreenshotWatcher::start(const QString& extraFolder) {
    m_base = m_systemFolder ? m_systemFolder() : QString();
    if (const auto extra = wantedExtra(extraFolder))
        m_extraScope = extra;
    QStringList folders;
    if (!m_base.isEmpty())
        folders << QDir::cleanPath(m_base);
    if (m_extraScope)
        folders << *m_extraScope;
    m_watcher.setFolders(folders);
    if (!m_connected) {
        connect(&m_watcher, &FolderWatcher::fileArrived, this, &ScreenshotWatcher::handle);
        m_connected = true;
    }
}

void ScreenshotWatcher::restart(const QString& extraFolder) {
    if (wantedExtra(extraFolder) == m_extraScope)
        return;
    m_watcher.setFolders({});
    m_seen.clear();
    m_extraScope.reset();
    start(extraFolder);
}

void ScreenshotWatcher::handle(const QString& path) {
    const QFileInfo info(path);
    // Tools write hidden temporaries first and rename them into place.
    if (info.fileName().startsWith(QLatin1Char('.')) ||
        !Thumbnailer::isImage(QUrl::fromLocalFile(path)))
        return;
    if (m_seen.contains(path))
        return;
    if (!info.isFile())
        return;
    QDateTime when = info.lastModified();
    if (!when.isValid())
        when = info.birthTime();
    // Older files (copied in, restored) are no new screenshots; they are not remembered, so
    // a later change within the limit still counts.
    if (when.isValid() && when.msecsTo(m_clock.now()) > qint64(kMaxAge.count()) * 1000)
        return;
    m_seen.insert(path);
    if (onNew)
        onNew(QUrl::fromLocalFile(path));
}

} // namespace nimbrel
