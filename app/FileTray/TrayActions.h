#pragma once

#include <QString>
#include <QUrl>

namespace nimbrel::TrayActions {

// The link's web page in the default browser; only an absolute http(s) address with a
// host is opened. Answers whether it was handed on.
bool openLink(const QString& link);
// The file in its default application.
bool openFile(const QUrl& file);
// The folder that holds the file in the file manager, with the file selected where the
// file manager offers that (org.freedesktop.FileManager1), else the folder alone.
void showInFolder(const QUrl& file);

// The link as a web address, or an empty URL when it is none.
QUrl webLink(const QString& link);

} // namespace nimbrel::TrayActions
