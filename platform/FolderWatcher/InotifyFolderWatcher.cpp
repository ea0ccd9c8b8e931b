/*
 * Turns inotify events into arrivals of files in the wanted folders, and keeps the set of kernel
 * watches in step with which of those folders exist. setFolders() stores the cleaned paths and
 * calls resolve(), which repeats resolveOnce() until each folder is watched itself or awaited
 * through its nearest existing parent. readEvents() drains the queue, reports finished files, and
 * calls resolve() again when a folder came or went. m_watches maps the kernel's descriptors to
 * paths and is what gives an event its meaning; m_folders is the part of m_wanted that is watched
 * now.
 */
#include "platform/FolderWatcher/InotifyFolderWatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcFolderWatcher, "nimbrel.folderwatcher")

namespace {

// A wanted folder: files closed after writing or moved in, and its own end.
constexpr std::uint32_t kFolderMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// The nearest existing parent of an awaited folder: folders made or moved in, and its own end.
constexpr std::uint32_t kParentMask = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// IN_ONLYDIR makes the call fail if the path is no directory by the time the watch is placed.
// IN_EXCL_UNLINK stops events for files already unlinked from the folder but still open.
constexpr std::uint32_t kAlways = IN_ONLYDIR | IN_EXCL_UNLINK;
// A folder made several levels deep at once (mkdir -p) is followed one level per round;
// deeper trees made faster than we look are picked up at the next event.
constexpr int kMaxRounds = 16;

bool isDir(const QString& path) {
    return QFileInfo(path).isDir();
}

// For "/home/a/Pictures/Shots" with only "/home/a" present, this tries "/home/a/Pictures", then
// answers "/home/a". The root is its own parent, which ends the climb.
QString nearestExistingParent(const QString& path) {
    QString at = path;
    for (;;) {
        const QString parent = QFileInfo(at).path();
        if (parent == at || isDir(parent))
            return parent;
        at = parent;
    }
}

} // namespace

InotifyFolderWatcher::InotifyFolderWatcher(QObject* parent) : FolderWatcher(parent) {
    // The descriptor must not block: readEvents() reads until a read fails, and would otherwise
    // hang the event loop once the queue is empty.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcFolderWatcher, "⚠️ FolderWatcher: inotify unavailable (%s)",
                  std::strerror(errno));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &InotifyFolderWatcher::readEvents);
}

InotifyFolderWatcher::~InotifyFolderWatcher() {
    // The notifier goes first, so that it does not outlive the descriptor it monitors.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList InotifyFolderWatcher::awaitedThrough() const {
    QStringList out;
    for (const Watch& watch : m_watches)
        if (watch.mask & IN_CREATE)
            out.append(watch.path);
    out.sort();
    return out;
}

// Empty, relative and repeated paths are dropped. Since the paths are cleaned, "/a/b/" is stored
// and answered as "/a/b".
QStringList InotifyFolderWatcher::setFolders(const QStringList& folders) {
    if (m_fd < 0)
        return {};
    m_wanted.clear();
    for (const QString& folder : folders) {
        const QString clean = QDir::cleanPath(folder);
        if (clean.isEmpty() || !QDir::isAbsolutePath(clean) || m_wanted.contains(clean))
            continue;
        m_wanted.append(clean);
    }
    resolve();
    return m_folders;
}

bool InotifyFolderWatcher::resolve() {
    bool changed = false;
    for (int round = 0; round < kMaxRounds; ++round) {
        // resolveOnce() stands on the left so that it runs in every round, even when an earlier
        // one already found a change.
        changed = resolveOnce() || changed;
        // Settled when no awaited folder appeared and no parent of one was made while the
        // watches were being placed (its creation would have gone unseen).
        const bool settled = std::all_of(m_wanted.cbegin(), m_wanted.cend(), [this](const auto& w) {
            if (m_folders.contains(w))
                return true;
            // If "/a/b/c" is awaited through "/a" and "/a/b" is made before the watch on "/a" is
            // in place, no event tells of it. The nearest parent is now "/a/b", which has no
            // watch, so another round follows.
            const QString parent = nearestExistingParent(w);
            return !isDir(w) &&
                   std::any_of(m_watches.cbegin(), m_watches.cend(), [&](const Watch& watch) {
                       return watch.path == parent && (watch.mask & IN_CREATE);
                   });
        });
        if (settled)
            break;
    }
    return changed;
}

bool InotifyFolderWatcher::resolveOnce() {
    // Keyed by path, so that roles add up: with "/p" and "/p/new" wanted and only "/p" present,
    // "/p" gets both masks in one entry.
    QHash<QString, std::uint32_t> desired;
    QSet<QString> present;
    for (const QString& wanted : std::as_const(m_wanted)) {
        if (isDir(wanted)) {
            desired[wanted] |= kFolderMask;
            present.insert(wanted);
        } else {
            desired[nearestExistingParent(wanted)] |= kParentMask;
        }
    }
    QHash<int, Watch> next;
    QSet<QString> watched;
    for (auto it = desired.cbegin(); it != desired.cend(); ++it) {
        const QByteArray encoded = QFile::encodeName(it.key());
        // For a directory that already has a watch, the kernel returns the same descriptor and
        // replaces its mask. Folders that stay wanted thus keep their watch and their queued
        // events.
        const int wd = inotify_add_watch(m_fd, encoded.constData(), it.value() | kAlways);
        if (wd < 0) {
            if (!m_warned)
                qCWarning(lcFolderWatcher, "⚠️ FolderWatcher: cannot watch a folder (%s)",
                          std::strerror(errno));
            // Only the first failure is logged in the life of this object; resolve() may try the
            // same folder many times.
            m_warned = true;
            continue;
        }
        const bool folder = present.contains(it.key());
        if (folder)
            watched.insert(it.key());
        auto same = next.find(wd);
        if (same == next.end()) {
            next.insert(wd, Watch{it.key(), it.value(), folder});
            continue;
        }
        // The same folder under a second name: one watch for both.
        same->mask |= it.value();
        // The call above has just replaced the first name's mask by this one's, so the union must
        // be set again.
        inotify_add_watch(m_fd, encoded.constData(), same->mask | kAlways);
        // Arrivals are reported under the stored path, so a wanted name takes the place of one
        // that was only a parent.
        if (folder && !same->folder) {
            same->path = it.key();
            same->folder = true;
        }
    }
    // Events of a removed watch may still be in the queue; readEvents() skips them because their
    // descriptor is no longer in m_watches.
    for (auto it = m_watches.cbegin(); it != m_watches.cend(); ++it)
        if (!next.contains(it.key()))
            inotify_rm_watch(m_fd, it.key());
    m_watches = next;

    QStringList folders;
    for (const QString& wanted : std::as_const(m_wanted))
        if (watched.contains(wanted))
            folders.append(wanted);
    // A folder removed and made anew between two calls leaves this list equal. readEvents()
    // catches that case through `lost`.
    if (folders == m_folders)
        return false;
    m_folders = folders;
    return true;
}

void InotifyFolderWatcher::readEvents() {
    alignas(inotify_event) char buffer[16 * 1024];
    // Signals wait until the queue is drained: a slot may call setFolders(), which replaces
    // m_watches while the loop is using it.
    QStringList arrived;
    QSet<QString> lost; // watched folders that were removed or moved away
    bool again = false;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break; // EAGAIN: drained
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event)) + event->len;
            // The kernel dropped events, among them perhaps a folder's creation or removal, so the
            // watches are worked out afresh. This event belongs to no watch and must be handled
            // before the lookup.
            if (event->mask & IN_Q_OVERFLOW) {
                again = true;
                continue;
            }
            const auto watch = m_watches.constFind(event->wd);
            if (watch == m_watches.cend())
                continue;
            // After a move the kernel's watch follows the folder to its new name. The entry
            // therefore stays until resolveOnce() removes the watch; only IN_IGNORED means that it
            // is already gone.
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                if (watch->folder)
                    lost.insert(watch->path);
                if (event->mask & IN_IGNORED)
                    m_watches.erase(watch); // the kernel dropped it
                again = true;
                continue;
            }
            if (event->mask & IN_ISDIR) {
                // A folder made or moved in where one is awaited.
                if ((watch->mask & IN_CREATE) && (event->mask & (IN_CREATE | IN_MOVED_TO)))
                    again = true;
                continue;
            }
            // Without a name the event concerns the folder itself. A folder watched only as a
            // parent also gets IN_MOVED_TO for files, and those are not reported.
            if (event->len == 0 || !watch->folder ||
                !(event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)))
                continue;
            arrived.append(watch->path + QLatin1Char('/') + QFile::decodeName(event->name));
        }
    }
    for (const QString& path : std::as_const(arrived))
        emit fileArrived(path);
    if (!again)
        return;
    // Taken after the arrivals were emitted, so a setFolders() call made by one of their slots
    // does not count as a change on disk.
    const QStringList before = m_folders;
    const bool changed = resolve();
    QStringList appeared;
    for (const QString& folder : std::as_const(m_folders))
        if (!before.contains(folder) || lost.contains(folder))
            appeared.append(folder);
    if (!changed && appeared.isEmpty())
        return;
    qCInfo(lcFolderWatcher, "FolderWatcher: %d of %d folders watched", int(m_folders.size()),
           int(m_wanted.size()));
    emit foldersChanged();
    // Slots of foldersChanged() or of an earlier report may have replaced the wanted folders, so
    // each one is checked again.
    for (const QString& folder : std::as_const(appeared))
        if (m_folders.contains(folder))
            reportFilesIn(folder);
}

void InotifyFolderWatcher::reportFilesIn(const QString& folder) {
    // QDir::Time puts the newest first, so the cap cuts off the oldest: of 40 files, the 32 newest
    // are reported. Hidden files are not listed.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Time);
    const qsizetype count = std::min<qsizetype>(files.size(), kMaxFilesOfNewFolder);
    for (qsizetype i = 0; i < count; ++i)
        emit fileArrived(folder + QLatin1Char('/') + files[i].fileName());
}

} // namespace nimbrel
