/*
 * Works out every value the pane shows straight from the settings and stores none itself. Each
 * getter also answers when settings() is null, and the three writers then do nothing. The folder
 * getters build on one another: folderWaiting() joins folderAutomatic() and folderOk(), and the
 * status key and symbol test the same three cases in the same order, so text and icon agree. The
 * writers check their input before they store it.
 */
#include "app/FileTray/FileTrayPaneModel.h"

#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace nimbrel {

bool FileTrayPaneModel::uploadToggleEnabled() const {
    return settings() && settings()->fileTrayEnabled();
}

bool FileTrayPaneModel::screenshotToTrayToggleEnabled() const {
    return settings() && settings()->fileTrayEnabled();
}

bool FileTrayPaneModel::autoUploadToggleEnabled() const {
    return settings() && settings()->uploadLinkEnabled();
}

bool FileTrayPaneModel::autoUploadNoteShown() const {
    // Also while the toggle is disabled: the stored choice still stands.
    return settings() && settings()->screenshotAutoUpload();
}

bool FileTrayPaneModel::stepperEnabled() const {
    const Settings* s = settings();
    if (!s)
        return false;
    // The seconds matter when a screenshot can reach the tray or be uploaded, and each route needs
    // both its own switch and that of the feature it relies on. With screenshotToTrayEnabled on
    // but the tray off, the first route does not count.
    return (s->screenshotToTrayEnabled() && s->fileTrayEnabled()) ||
           (s->screenshotAutoUpload() && s->uploadLinkEnabled());
}

bool FileTrayPaneModel::canStepUp() const {
    return settings() && settings()->screenshotShowSeconds() < maxSeconds;
}

bool FileTrayPaneModel::canStepDown() const {
    return settings() && settings()->screenshotShowSeconds() > minSeconds;
}

QString FileTrayPaneModel::secondsText() const {
    const qint64 value = settings() ? settings()->screenshotShowSeconds() : 0;
    if (value == 0)
        return L(QStringLiteral("widgets.fileTray.expandOff"));
    return L(QStringLiteral("widgets.seconds"), {TextArg(value)});
}

bool FileTrayPaneModel::folderAutomatic() const {
    // A stored folder of nothing but spaces counts as automatic too.
    return !settings() || settings()->screenshotFolder().trimmed().isEmpty();
}

QString FileTrayPaneModel::shownFolder() const {
    if (!settings())
        return {};
    return abbreviateHome(settings()->effectiveScreenshotFolder(),
                          settings()->environment().paths.home());
}

bool FileTrayPaneModel::folderOk() const {
    if (!settings())
        return false;
    const QString path = settings()->effectiveScreenshotFolder();
    // The disk is asked on each call, and a symbolic link that leads to a folder passes.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileTrayPaneModel::folderWaiting() const {
    // A missing folder is awaited only when it is the automatic one; a missing folder the user
    // chose is reported as missing.
    return settings() && folderAutomatic() && !folderOk();
}

QString FileTrayPaneModel::folderStatusKey() const {
    if (folderOk())
        return QStringLiteral("widgets.fileTray.folderWatchOK");
    return folderWaiting() ? QStringLiteral("widgets.fileTray.folderWaiting")
                           : QStringLiteral("widgets.fileTray.folderMissing");
}

QString FileTrayPaneModel::folderStatusSymbol() const {
    if (folderOk())
        return QStringLiteral("checkmark.circle.fill");
    return folderWaiting() ? QStringLiteral("clock")
                           : QStringLiteral("exclamationmark.triangle.fill");
}

QUrl FileTrayPaneModel::folderUrl() const {
    return settings() ? QUrl::fromLocalFile(settings()->effectiveScreenshotFolder()) : QUrl();
}

QVariantList FileTrayPaneModel::zones() const {
    // No AirDrop zone: Linux has no such service.
    QVariantList out{
        QVariantMap{{QStringLiteral("titleKey"), QStringLiteral("widgets.fileTray.title")},
                    {QStringLiteral("symbol"), QStringLiteral("tray.and.arrow.down.fill")},
                    {QStringLiteral("accent"), QStringLiteral("#30b0c7")}}};
    if (settings() && settings()->uploadLinkEnabled())
        out.append(QVariantMap{{QStringLiteral("titleKey"), QStringLiteral("notchui.dropUpload")},
                               {QStringLiteral("symbol"), QStringLiteral("link")},
                               {QStringLiteral("accent"), QStringLiteral("#af52de")}});
    return out;
}

void FileTrayPaneModel::stepSeconds(int direction) {
    if (!settings() || direction == 0)
        return;
    const qint64 current = settings()->screenshotShowSeconds();
    // Only the sign of `direction` counts, so 5 moves one second. At 30 a step up gives 31, is
    // clamped back to 30, and nothing is written. A stored 45 comes back into range at the first
    // step either way: 46 or 44, both clamped to 30.
    const qint64 next =
        std::clamp<qint64>(current + (direction > 0 ? 1 : -1), minSeconds, maxSeconds);
    if (next != current)
        settings()->setScreenshotShowSeconds(next);
}

void FileTrayPaneModel::useAutomaticFolder() {
    // The empty string is what folderAutomatic() reads as automatic.
    if (settings())
        settings()->setScreenshotFolder(QString());
}

void FileTrayPaneModel::chooseFolder(const QUrl& folder) {
    if (!settings() || !folder.isValid() || !folder.isLocalFile())
        return;
    // Cleaning drops a trailing slash and resolves dots: "/home/al/Pics/../Shots/" is stored as
    // "/home/al/Shots".
    const QString path = QDir::cleanPath(folder.toLocalFile());
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return;
    settings()->setScreenshotFolder(path);
}

QString FileTrayPaneModel::abbreviateHome(const QString& path, const QString& home) {
    const QString cleanHome = QDir::cleanPath(home);
    // An empty home would turn "/usr" into "~/usr", and a home of "/" would show the root itself
    // as "~".
    if (cleanHome.isEmpty() || cleanHome == u"/")
        return path;
    const QString cleanPath = QDir::cleanPath(path);
    if (cleanPath == cleanHome)
        return QStringLiteral("~");
    // The added slash demands a whole component. With home "/home/al", "/home/al/Shots" loses its
    // first 8 characters and becomes "~/Shots".
    if (cleanPath.startsWith(cleanHome + u'/'))
        return u'~' + cleanPath.mid(cleanHome.size());
    return path;
}

} // namespace nimbrel
