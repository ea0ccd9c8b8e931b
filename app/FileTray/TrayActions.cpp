/*
 * Hands links and files to the desktop through QDesktopServices, and asks the file manager over
 * D-Bus to show a file in its folder. Arguments are checked first, and an unsuitable one ends the
 * call without any effect outside. Nothing is kept between calls; the D-Bus answer is handled from
 * the event loop after showInFolder has returned.
 */
#include "app/FileTray/TrayActions.h"

#include "app/FileTray/TrayLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>

namespace nimbrel::TrayActions {

QUrl webLink(const QString& link) {
    const QString text = link.trimmed();
    const QUrl url(text, QUrl::StrictMode);
    // Text without a scheme, such as a bare host name, parses as a relative path with an empty
    // host and is refused here.
    if (!url.isValid() || url.host().isEmpty())
        return {};
    // QUrl lower-cases the scheme while parsing, so "HTTPS" passes too.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return {};
    return url;
}

bool openLink(const QString& link) {
    const QUrl url = webLink(link);
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}

bool openFile(const QUrl& file) {
    if (!file.isLocalFile() || !QFileInfo::exists(file.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(file);
}

void showInFolder(const QUrl& file) {
    if (!file.isLocalFile())
        return;
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, which is left empty.
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folder);
        return;
    }
    // The call waits up to 3 seconds without blocking. The lambda holds its own copy of the folder
    // because it runs after this function has ended.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [folder](QDBusPendingCallWatcher* self) {
                         self->deleteLater();
                         if (!self->isError())
                             return;
                         qCInfo(lcFileTray,
                                "FileTray: no file manager on the bus; opening the folder");
                         QDesktopServices::openUrl(folder);
                     });
}

} // namespace nimbrel::TrayActions
