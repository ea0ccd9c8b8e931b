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
constexpr uint32_t kMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR | IN_EXCL_UNLINK;
} // namespace

InotifyFolderWatcher::InotifyFolderWatcher(QObject* parent) : FolderWatcher(parent) {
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
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void InotifyFolderWatcher::unwatchAll() {
    for (auto it = m_watches.cbegin(); it != m_watches.cend(); ++it)
        inotify_rm_watch(m_fd, it.key());
    m_watches.clear();
    m_folders.clear();
}

QStringList InotifyFolderWatcher::setFolders(const QStringList& folders) {
    if (m_fd < 0)
        return {};
    unwatchAll();
    for (const QString& folder : folders) {
        const QString clean = QDir::cleanPath(folder);
        if (clean.isEmpty() || m_folders.contains(clean) || !QFileInfo(clean).isDir())
            continue;
        const QByteArray path = QFile::encodeName(clean);
        const int wd = inotify_add_watch(m_fd, path.constData(), kMask);
        if (wd < 0) {
            qCWarning(lcFolderWatcher, "⚠️ FolderWatcher: cannot watch a folder (%s)",
                      std::strerror(errno));
            continue;
        }
        m_watches.insert(wd, clean);
        m_folders.append(clean);
    }
    return m_folders;
}

void InotifyFolderWatcher::readEvents() {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            return; // EAGAIN: drained
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event)) + event->len;
            if (event->mask & IN_IGNORED) {
                m_folders.removeOne(m_watches.take(event->wd));
                continue;
            }
            if (event->len == 0 || (event->mask & IN_ISDIR))
                continue;
            const auto folder = m_watches.constFind(event->wd);
            if (folder == m_watches.cend())
                continue;
            const QString name = QFile::decodeName(event->name);
            emit fileArrived(*folder + QLatin1Char('/') + name);
        }
    }
}

} // namespace nimbrel
