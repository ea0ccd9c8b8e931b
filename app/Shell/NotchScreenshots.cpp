// New screenshots into the file tray: the two watchers, duplicates dropped, our copies of
// clipboard captures, and the hand-over to the tray, the tray tab and the quick upload.
#include "app/Shell/NotchController.h"

#include "app/FileTray/FileTray.h"
#include "app/FileTray/ScreenshotClipWatcher.h"
#include "app/FileTray/ScreenshotWatcher.h"
#include "app/FileTray/Thumbnailer.h"
#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"
#include "app/Shell/ShellLog.h"
#include "platform/Storage/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace nimbrel {

using SpringKind = IslandSpring::Kind;
using PanelTab = SettingsValues::PanelTab;

namespace {

// The staged captures wait in a hidden folder inside our own screenshot folder, so that
// moving one into place is a rename.
QString stagingFolder(const QString& store) {
    return store + QStringLiteral("/.staging");
}

// Callers compare captures by these pixel dimensions. A file the reader cannot make out gives an
// invalid size, which handleSavedScreenshot tests for before it matches or records anything.
QSize pixelSize(const QUrl& url) {
    return QImageReader(url.toLocalFile()).size();
}

// `name` in `folder`, or "<stem>-2.<ext>", "-3", … when a file of that name is there.
QString freePath(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    // Only the last extension is split off: a taken "a.b.png" gives the stem "a.b" and the suffix
    // ".png", so the next candidate is "a.b-2.png". A name without an extension gets no trailing
    // dot.
    const QFileInfo info(name);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int i = 2;; ++i) {
        const QString candidate =
            dir.filePath(stem + QLatin1Char('-') + QString::number(i) + suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

// The tray must be on as well as the screenshot option. Both are read at each call, so a changed
// setting counts from the next capture, and for a clipboard copy still waiting for its hand-over.
bool NotchController::screenshotToTrayOn() const {
    return m_deps.settings.screenshotToTrayEnabled() && m_deps.settings.fileTrayEnabled();
}

bool NotchController::screenshotUploadOn() const {
    return m_deps.settings.screenshotAutoUpload() && m_deps.settings.uploadLinkEnabled();
}

// Each watcher is made only when what it depends on is there, so either can run without the other.
// Callbacks are set before start(), so that whatever a watcher reports from then on finds its
// handler.
void NotchController::observeScreenshots() {
    if (m_deps.folderWatcher) {
        m_shotWatcher = std::make_unique<ScreenshotWatcher>(*m_deps.folderWatcher, m_deps.clock,
                                                            m_deps.systemScreenshotFolders);
        m_shotWatcher->onNew = [this](const QUrl& url) {
            handleSavedScreenshot(url);
        };
        // The user's own folder; the automatic one is the watcher's to find (it may appear
        // later).
        const auto chosen = [this] {
            const Settings& s = m_deps.settings;
            return s.screenshotFolder().trimmed().isEmpty() ? QString()
                                                            : s.effectiveScreenshotFolder();
        };
        m_shotWatcher->start(chosen());
        observe(
            &m_deps.settings, &Settings::screenshotFolder, &Settings::screenshotFolderChanged, this,
            [this, chosen](const QString&) { m_shotWatcher->restart(chosen()); },
            ObserveOptions{true, true});
    }
    if (m_deps.pasteboard && !m_deps.screenshotStore.isEmpty()) {
        // Must run before the clipboard watcher starts: pruning empties the staging folder
        // whatever the age of its files, and would take fresh captures with it.
        pruneScreenshotStore();
        m_clipWatcher = std::make_unique<ScreenshotClipWatcher>(
            *m_deps.pasteboard, stagingFolder(m_deps.screenshotStore), m_deps.clock,
            m_deps.clipboardOwner);
        m_clipWatcher->onStaged = [this](const QUrl& url, CaptureOrigin origin) {
            handleStagedScreenshot(url, origin == CaptureOrigin::screenshotTool
                                            ? ShotUpload::automatic
                                            : ShotUpload::byUserOnly);
        };
        // Another program's picture is only ever wanted for the tray.
        m_clipWatcher->wanted = [this](CaptureOrigin origin) {
            // The same condition opens handleStagedScreenshot, which tests it again because the
            // settings may have changed since the capture was staged.
            return screenshotToTrayOn() ||
                   (screenshotUploadOn() && origin == CaptureOrigin::screenshotTool);
        };
        m_clipWatcher->start();
    }
}

void NotchController::pruneScreenshotStore() {
    // Our copies are offered once; a week later nothing still needs them.
    const QDateTime limit = m_deps.clock.now().addSecs(
        -std::chrono::duration_cast<std::chrono::seconds>(kScreenshotCopyAge).count());
    int removed = 0;
    for (const QString& folder : {m_deps.screenshotStore, stagingFolder(m_deps.screenshotStore)}) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo& entry : entries) {
            // A file still in staging was never moved into the store, so it goes at any age. Files
            // in the store go only when last modified before the limit.
            const bool staged = folder != m_deps.screenshotStore;
            if ((staged || entry.lastModified() < limit) && QFile::remove(entry.filePath()))
                ++removed;
        }
    }
    if (removed > 0)
        qCInfo(lcShell, "Screenshots: %d old screenshot copies removed", removed);
}

// Drops expired names, then looks this one up. It records nothing itself: callers insert the name
// once they take the capture on. Only the file name counts, so equal names from different folders
// are one capture for as long as kRecentShot.
bool NotchController::alreadyHandled(const QString& name) {
    const SteadyTime now = m_deps.clock.steadyNow();
    m_recentShots.removeIf([now](const auto& entry) { return now - entry.value() >= kRecentShot; });
    return m_recentShots.contains(name);
}

void NotchController::handleSavedScreenshot(const QUrl& url) {
    if (!screenshotToTrayOn() && !screenshotUploadOn())
        return;
    const QString name = url.fileName();
    if (alreadyHandled(name))
        return;
    const SteadyTime now = m_deps.clock.steadyNow();
    // Recorded even when the picture's size cannot be read, so a repeated report is still dropped,
    // and so is a waiting clipboard copy of the same name when its hand-over comes.
    m_recentShots.insert(name, now);
    // A capture the tool also put on the clipboard is waiting as our copy: the saved file
    // is the one offered.
    const QSize size = pixelSize(url);
    // The clipboard copy may have another name, so size is what links the two. A saved 1920×1080
    // file removes each waiting 1920×1080 copy and leaves an 800×600 one waiting.
    if (size.isValid()) {
        for (auto it = m_pendingClip.begin(); it != m_pendingClip.end();) {
            if (it->second.size == size) {
                // The file goes first, because erasing the entry also discards its path.
                QFile::remove(it->second.copy.toLocalFile());
                it = m_pendingClip.erase(it); // cancels its hand-over
            } else {
                ++it;
            }
        }
        // Covers the opposite order: a clipboard capture staged within kClipHandOver after this
        // file finds its size here and is dropped.
        m_recentShotSizes.removeIf(
            [now](const auto& entry) { return now - entry.second >= kClipHandOver; });
        m_recentShotSizes.append({size, now});
    }
    presentScreenshot(url, ShotUpload::automatic);
}

void NotchController::handleStagedScreenshot(const QUrl& url, ShotUpload upload) {
    const QString staged = url.toLocalFile();
    // With the tray off and upload on, a screenshot tool's capture goes on, while another
    // program's picture is deleted here.
    if (!screenshotToTrayOn() && !(screenshotUploadOn() && upload == ShotUpload::automatic)) {
        QFile::remove(staged);
        return;
    }
    const QString name = url.fileName();
    if (alreadyHandled(name) || m_pendingClip.count(name) > 0)
        return;
    // Its saved twin came first.
    const SteadyTime now = m_deps.clock.steadyNow();
    // Read before the move into the store, after which the staged path no longer leads to the
    // file.
    const QSize size = pixelSize(url);
    m_recentShotSizes.removeIf(
        [now](const auto& entry) { return now - entry.second >= kClipHandOver; });
    for (const auto& [shotSize, at] : std::as_const(m_recentShotSizes)) {
        if (shotSize == size) {
            QFile::remove(staged);
            return;
        }
    }
    const std::optional<QUrl> copy = copyToScreenshotStore(url);
    if (!copy)
        return;
    // Keyed by the staged name, not the name in the store, which may have gained a "-2".
    PendingClip& pending = m_pendingClip[name];
    pending.copy = *copy;
    pending.size = size;
    pending.upload = upload;
    // The copy waits so that a saved twin can still replace it. The entry owns the task, so
    // erasing the entry is enough to call the hand-over off.
    pending.handOver =
        ScopedTask(m_deps.scheduler, m_deps.scheduler.after(kClipHandOver, [this, name] {
            const auto it = m_pendingClip.find(name);
            if (it == m_pendingClip.end())
                return;
            // Taken out before the erase, which destroys the entry holding them.
            const QUrl copy = it->second.copy;
            const ShotUpload upload = it->second.upload;
            m_pendingClip.erase(it);
            // A saved file of the same name may have been presented during the wait without
            // matching by size, so the name is checked once more.
            if (alreadyHandled(name)) {
                QFile::remove(copy.toLocalFile());
                return;
            }
            m_recentShots.insert(name, m_deps.clock.steadyNow());
            presentScreenshot(copy, upload);
        }));
}

std::optional<QUrl> NotchController::copyToScreenshotStore(const QUrl& url) {
    const QString folder = m_deps.screenshotStore;
    const QString name = url.fileName();
    // The name is checked before it becomes part of a path, and the folder must exist before the
    // rename. On failure the staged file stays where it is.
    if (folder.isEmpty() || !Paths::isSafeComponent(name) || !Paths::ensurePrivateDir(folder))
        return std::nullopt;
    // Each copy gets a name of its own: an older copy may still be in the tray.
    const QString dest = freePath(folder, name);
    QFile source(url.toLocalFile());
    // This moves the file rather than duplicating it. QFile::rename does not overwrite, so a
    // destination taken since freePath looked makes it fail and leaves the other file intact.
    if (!source.rename(dest)) {
        qCWarning(lcShell).noquote()
            << QStringLiteral("copyToScreenshotStore: chép ảnh chụp tạm thất bại — ") +
                   source.errorString();
        return std::nullopt;
    }
    return QUrl::fromLocalFile(dest);
}

// Picks the notch on the screen under the pointer, or the first one when the pointer is on none of
// them. The result is null only when there are no notches.
ScreenNotch* NotchController::targetNotch() const {
    if (m_notches.empty())
        return nullptr;
    const QPointF p = m_deps.pointer();
    for (const auto& notch : m_notches) {
        if (notch->screen().frame.contains(p))
            return notch.get();
    }
    return m_notches.front().get();
}

// Quick upload is tried first and involves one notch. If it is not possible, the capture falls
// through to the tray, where all notches switch tab. With the tray off as well, nothing is shown.
void NotchController::presentScreenshot(const QUrl& url, ShotUpload how) {
    const bool tray = screenshotToTrayOn() && m_deps.tray;
    const bool upload = screenshotUploadOn() && how == ShotUpload::automatic;
    if (upload && Thumbnailer::isImage(url)) {
        ScreenNotch* target = targetNotch();
        if (target && target->canQuickUpload()) {
            if (tray) {
                m_deps.tray->add({url});
                target->setTab(PanelTab::khay);
            }
            target->startQuickUpload({url}, double(m_deps.settings.screenshotShowSeconds()));
            return;
        }
    }
    if (!tray)
        return;
    m_deps.tray->add({url});
    for (const auto& notch : m_notches)
        notch->setTab(PanelTab::khay);
    const qint64 seconds = m_deps.settings.screenshotShowSeconds();
    // At zero or below, the capture is still in the tray with its tab selected; only the timed
    // flash is left out.
    if (seconds <= 0)
        return;
    m_deps.settings.setScreenshotFlash(true);
    // Storing the new task replaces the previous one, so each capture restarts the time. With 5
    // seconds set, captures at 0 and 3 seconds end the flash at 8, not 5.
    m_shotWork =
        ScopedTask(m_deps.scheduler, m_deps.scheduler.after(std::chrono::seconds(seconds), [this] {
            m_deps.settings.setScreenshotFlash(false);
        }));
}

} // namespace nimbrel
