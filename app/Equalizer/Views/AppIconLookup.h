#pragma once

#include "platform/Icons/IconTheme.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace nimbrel {

// Finds the icon of an application from its desktop entry: "<key>.desktop" in the
// "applications" folder of the XDG data folders, its Icon= line, then that icon as an
// absolute file or by name through the icon theme (IconTheme::find: the desktop's theme,
// hicolor, the pixmaps folders), as the music chooser finds its players' icons (an
// application without a desktop entry is tried by its key as icon name). Answers a file URL
// for QML images, or empty. Results, misses included, are remembered. Main thread.
class AppIconLookup {
public:
    // Desktop entries larger than this are not read.
    static constexpr qint64 kMaxEntryBytes = 64 * 1024;

    // The icon size looked for, in pixels: the mixer rows draw their 18-point icons from 36
    // pixels, and 48 is the common theme size next above.
    static constexpr int kIconPixels = 48;

    // `dataDirs`: the XDG data folders, most important first; the icons in their hicolor
    // theme and pixmaps folders.
    explicit AppIconLookup(QStringList dataDirs);
    AppIconLookup(QStringList dataDirs, IconTheme::Places icons);
    // The session's data folders (Paths::dataDirs) and icon theme (IconTheme::Places).
    static AppIconLookup& shared();

    QString iconUrl(const QString& key);

    // The Icon= value of the [Desktop Entry] group of `text`, or empty.
    static QString iconNameFromEntry(const QByteArray& text);

private:
    QString lookup(const QString& key) const;

    QStringList m_dataDirs;
    IconTheme::Places m_icons;
    QHash<QString, QString> m_cache;
};

} // namespace nimbrel
