/*
 * Follows a changing set of folders and reports fresh image files that arrive in them. The set is
 * built from the system's candidates and the chosen folder, and is worked out again when the
 * folder watcher says that its folders changed. An arriving path passes tests of name, repetition,
 * existence and age before onNew receives it.
 */
#include "app/FileTray/ScreenshotWatcher.h"

#include "app/FileTray/Thumbnailer.h"
#include "platform/FolderWatcher/FolderWatcher.h"

#include <QDir>
#include <QFileInfo>

namespace nimbrel {

ScreenshotWatcher::ScreenshotWatcher(FolderWatcher& watcher, const Clock& clock,
                                     std::function<QStringList()> systemFolders, QObject* parent)
    : QObject(parent), m_watcher(watcher), m_clock(clock),
      m_systemFolders(std::move(systemFolders)) {}

bool ScreenshotWatcher::sameFolder(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

QStringList ScreenshotWatcher::systemWanted(const QStringList& candidates) {
    QStringList out;
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        out.append(QDir::cleanPath(candidate));
        // With candidates A, B and C of which B alone exists, the result is A, B: A is still
        // awaited and C is dropped. The folder in use therefore comes last, which systemFolder()
        // relies on.
        if (QFileInfo(candidate).isDir())
            break;
    }
    return out;
}

QString ScreenshotWatcher::systemFolder() const {
    const QStringList wanted = systemWanted(m_systemFolders ? m_systemFolders() : QStringList());
    return wanted.isEmpty() ? QString() : wanted.last();
}

std::optional<QString> ScreenshotWatcher::extraScope() const {
    if (m_chosen.isEmpty() || sameFolder(m_chosen, systemFolder()))
        return std::nullopt;
    return m_chosen;
}

QStringList ScreenshotWatcher::folders() const {
    return m_watcher.folders();
}

QStringList ScreenshotWatcher::wanted() const {
    QStringList out = systemWanted(m_systemFolders ? m_systemFolders() : QStringList());
    // Both sides were cleaned before, so comparing the plain strings is enough to keep a folder
    // from being listed twice.
    if (!m_chosen.isEmpty() && !out.contains(m_chosen))
        out.append(m_chosen);
    return out;
}

void ScreenshotWatcher::follow() {
    const QStringList next = wanted();
    if (next == m_wanted)
        return;
    m_wanted = next;
    m_watcher.setFolders(m_wanted);
}

void ScreenshotWatcher::start(const QString& chosenFolder) {
    m_chosen = chosenFolder.isEmpty() ? QString() : QDir::cleanPath(chosenFolder);
    m_wanted = wanted();
    // Set without comparing to the old list, unlike in follow(): restart() has just emptied the
    // watcher, so even an unchanged list must be given to it again.
    m_watcher.setFolders(m_wanted);
    // start() also runs on every real restart; a second connection would handle each arrival
    // twice.
    if (!m_connected) {
        connect(&m_watcher, &FolderWatcher::fileArrived, this, &ScreenshotWatcher::handle);
        // A better candidate appeared, or the system's folder went away.
        connect(&m_watcher, &FolderWatcher::foldersChanged, this, &ScreenshotWatcher::follow);
        m_connected = true;
    }
}

void ScreenshotWatcher::restart(const QString& chosenFolder) {
    const QString chosen = chosenFolder.isEmpty() ? QString() : QDir::cleanPath(chosenFolder);
    if (chosen == m_chosen)
        return;
    m_watcher.setFolders({});
    m_seen.clear();
    start(chosen);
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
    // The limit is inclusive, so an age of exactly 60,000 ms passes. So does a time in the future,
    // whose age is negative, and a file for which neither time is valid.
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
