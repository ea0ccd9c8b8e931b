#pragma once

#include <QString>
#include <QStringList>

namespace nimbrel {

// Icons of installed applications, looked up as the freedesktop icon theme rules do: the
// user's theme and the themes it inherits, then "hicolor", then the loose pictures of the
// pixmaps folders; the icon of the size nearest to the one asked for.
namespace IconTheme {
// Icon files and theme indexes larger than these are not read.
inline constexpr qint64 kMaxIconBytes = 1024 * 1024;
inline constexpr qint64 kMaxIndexBytes = 256 * 1024;

struct Places {
    // The folders holding themes: ~/.icons, then each data folder's "icons".
    QStringList themeDirs;
    // The folders of loose pictures: each data folder's "pixmaps".
    QStringList pixmapDirs;
    // The desktop's icon theme; empty or "hicolor" for hicolor alone.
    QString theme;

    // The themes and pictures in the data folders `dataDirs`, most important first, with
    // the desktop's theme `theme`.
    static Places inDataDirs(const QStringList& dataDirs, QString theme);
    // This session's: ~/.icons, then the data folders (Paths::dataDirs), and the desktop's
    // theme.
    static Places current();
};

// The file of icon `name` at about `size` pixels, or empty. An absolute path is taken as it
// is when it names a picture file; a name with a slash in it, or a dot-dot, finds nothing.
QString find(const QString& name, int size, const Places& places);
} // namespace IconTheme

} // namespace nimbrel
