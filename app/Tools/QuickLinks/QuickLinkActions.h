#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace nimbrel {

class ProcessRunner;

// What a quick link opens: the text trimmed of blanks, with "https://" put in front when it
// names no scheme ("://"). Nothing for an empty text or one that does not make a usable
// address: a scheme of letters, digits, "+", "-" and "."; for the web schemes, a host.
std::optional<QUrl> quickLinkUrl(const QString& text);

// Opens a link text in the desktop's default application for its scheme (xdg-open through
// `open`, QDesktopServices in the application). False when nothing was opened.
bool openQuickLink(const QString& text, const std::function<bool(const QUrl&)>& open);

// The user's shortcuts: on this desktop, the executable files of one folder
// ($XDG_CONFIG_HOME/Nimbrel/shortcuts), listed by file name and run by absolute path, never
// through a shell, with their output discarded.
namespace SystemShortcuts {

QString folder();
// The names of the executable regular files of `dir`, sorted; files that are not
// executable, hidden files, sub-folders and names that do not survive the file-name
// encoding are left out.
QStringList list(const QString& dir);
// The file `name` of `dir` when it is one of list()'s; nothing for any other name.
std::optional<QString> path(const QString& dir, const QString& name);
// Starts the shortcut and returns at once; false when `name` is not a listed shortcut.
bool run(ProcessRunner& runner, const QString& dir, const QString& name);

} // namespace SystemShortcuts

// A symbol and a colour for a link from its name or address, by the first keyword of a
// fixed table that it contains; nothing when none does.
struct BrandGuess {
    QString symbol;
    QColor color;
};
namespace QuickLinkBrand {
std::optional<BrandGuess> guess(const QString& text);
}

} // namespace nimbrel
