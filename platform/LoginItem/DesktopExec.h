#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace nimbrel::DesktopExec {

// One argument quoted for a desktop entry's Exec key: double quotes around an argument that
// holds a reserved character, with `"`, `` ` ``, `$` and `\` escaped inside them, and `%`
// written as `%%`. The result is still subject to the string escaping of the file
// (escapeValue()).
QString quoteArgument(const QString& argument);

// The general string escaping of desktop-entry values: `\` doubled, line breaks and tabs as
// `\n`, `\r`, `\t`.
QString escapeValue(const QString& value);

// The Exec value exactly as written in the file for this command line.
QString value(const QStringList& arguments);

// The command line back from an Exec value as found in a file, for a start without files:
// field codes (%f, %U, …) expand to nothing, and an argument made only of them goes.
// Nothing when the value is malformed (an unterminated quote).
std::optional<QStringList> parse(const QString& value);

// The keys of a desktop entry's [Desktop Entry] group with their values, both trimmed;
// comments, blank lines and other groups are skipped. Of a key written twice the first
// counts. Values keep the file's string escapes.
QHash<QString, QString> entryKeys(const QString& text);

} // namespace nimbrel::DesktopExec
