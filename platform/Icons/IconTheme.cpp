/*
 * Finds the picture file for an application icon by walking theme folders on disk, keeping no
 * cache between calls. find() queues the desktop theme and its parents, parses each index with
 * readTheme(), and lets lookupIn() choose the folder nearest the wanted size, with fileIn()
 * testing for real files. The first theme that holds the icon in one of its folders ends the
 * search; hicolor and then the pixmaps folders are tried after that. The result is a path, and the
 * picture itself is not opened here.
 */
#include "platform/Icons/IconTheme.h"

#include "platform/Storage/BoundedRead.h"
#include "platform/Storage/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QSet>

#include <cstdlib>
#include <limits>
#include <utility>

namespace nimbrel {

namespace {

// The order is a preference within one folder, png before svg before xpm; find() also uses the
// list to accept absolute paths.
const QStringList kIconSuffixes{QStringLiteral("png"), QStringLiteral("svg"),
                                QStringLiteral("xpm")};
// How deep a chain of inherited themes is followed.
constexpr int kMaxThemes = 12;

// One folder of a theme, as its index describes it.
struct ThemeDir {
    enum class Type { fixed, scalable, threshold };
    QString path;
    int size = 0;
    Type type = Type::threshold;
    // minSize and maxSize count only for scalable folders, threshold only for threshold ones.
    int minSize = 0;
    int maxSize = 0;
    int threshold = 2;

    // How far the folder's icons are from `wanted` pixels: 0 when they fit.
    int distance(int wanted) const {
        switch (type) {
        case Type::fixed:
            return std::abs(size - wanted);
        case Type::scalable:
            return wanted < minSize ? minSize - wanted : wanted > maxSize ? wanted - maxSize : 0;
        case Type::threshold:
            // With size 48 and threshold 2, sizes 46 to 50 fit; 52 is 2 away and 32 is 14 away.
            return wanted < size - threshold   ? size - threshold - wanted
                   : wanted > size + threshold ? wanted - size - threshold
                                               : 0;
        }
        return 0;
    }
};

struct Theme {
    QList<ThemeDir> dirs;
    QStringList inherits;
};

// The groups of an index file: group → key → value, both trimmed; the first of a key
// written twice counts.
QHash<QString, QHash<QString, QString>> iniGroups(const QString& text) {
    QHash<QString, QHash<QString, QString>> groups;
    QString group;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2).toString();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Drops lines without "=", with an empty key, or before the first group heading.
        if (eq <= 0 || group.isEmpty())
            continue;
        auto& keys = groups[group];
        const QString key = line.left(eq).trimmed().toString();
        // Only the first "=" splits, so "a=b=c" gives a the value "b=c".
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed().toString());
    }
    return groups;
}

int number(const QHash<QString, QString>& keys, const char* key, int fallback) {
    bool ok = false;
    // A missing key reads as an empty string, which fails to parse and so gives the fallback like
    // a malformed number.
    const int value = keys.value(QLatin1String(key)).toInt(&ok);
    return ok ? value : fallback;
}

// Hicolor's usual folders, for a hicolor that was installed without its index.
Theme plainHicolor() {
    Theme theme;
    // Size 48 becomes "48x48/apps" and fits 46 to 50. The scalable folder comes last, so a sized
    // folder that fits is tried first.
    for (int size : {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256, 512})
        theme.dirs.append({QStringLiteral("%1x%1/apps").arg(size), size, ThemeDir::Type::threshold,
                           size, size, 2});
    theme.dirs.append({QStringLiteral("scalable/apps"), 128, ThemeDir::Type::scalable, 8, 512, 2});
    return theme;
}

std::optional<Theme> readTheme(const QString& name, const IconTheme::Places& places) {
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return std::nullopt;
    for (const QString& base : places.themeDirs) {
        const QString index = base + u'/' + name + QStringLiteral("/index.theme");
        if (!QFileInfo(index).isFile())
            continue;
        // The first base folder with an index describes the theme alone; icons are still looked
        // for under every base by fileIn().
        const auto bytes = readWholeFile(index, IconTheme::kMaxIndexBytes);
        if (!bytes)
            return std::nullopt;
        const auto groups = iniGroups(QString::fromUtf8(*bytes));
        const auto head = groups.value(QStringLiteral("Icon Theme"));
        Theme theme;
        for (const QString& inherited :
             head.value(QStringLiteral("Inherits")).split(u',', Qt::SkipEmptyParts))
            theme.inherits.append(inherited.trimmed());
        for (const QString& dir :
             head.value(QStringLiteral("Directories")).split(u',', Qt::SkipEmptyParts)) {
            const QString path = dir.trimmed();
            const auto keys = groups.value(path);
            // A listed folder without its own group or a usable Size gets 0 and is skipped below.
            const int size = number(keys, "Size", 0);
            // Folders for other display scales are drawn at a multiple of their size.
            if (size <= 0 || number(keys, "Scale", 1) != 1 || path.contains(QLatin1String("..")))
                continue;
            const QString type = keys.value(QStringLiteral("Type"));
            // An absent or unknown Type means threshold, and absent bounds equal the size, so a
            // Scalable folder without them fits that size alone.
            ThemeDir entry{path,
                           size,
                           type == QLatin1String("Fixed")      ? ThemeDir::Type::fixed
                           : type == QLatin1String("Scalable") ? ThemeDir::Type::scalable
                                                               : ThemeDir::Type::threshold,
                           number(keys, "MinSize", size),
                           number(keys, "MaxSize", size),
                           number(keys, "Threshold", 2)};
            theme.dirs.append(entry);
        }
        return theme;
    }
    if (name == QLatin1String("hicolor"))
        return plainHicolor();
    return std::nullopt;
}

// The icon's file in one folder of a theme, in the first theme folder holding it.
QString fileIn(const QString& themeName, const ThemeDir& dir, const QString& icon,
               const IconTheme::Places& places) {
    // Base folders outrank suffixes: an svg in an earlier base beats a png in a later one.
    for (const QString& base : places.themeDirs)
        for (const QString& suffix : kIconSuffixes)
            if (const QString file =
                    base + u'/' + themeName + u'/' + dir.path + u'/' + icon + u'.' + suffix;
                QFileInfo(file).isFile())
                return file;
    return {};
}

// The icon in one theme: the first file in a folder that fits the size, else the nearest.
QString lookupIn(const QString& themeName, const Theme& theme, const QString& icon, int size,
                 const IconTheme::Places& places) {
    QString nearest;
    int best = std::numeric_limits<int>::max();
    for (const ThemeDir& dir : theme.dirs) {
        const int distance = dir.distance(size);
        // Only a strictly nearer folder is worth a disk check. For 32 pixels, fixed folders of 24
        // and 40 are both 8 away, and the one listed first wins if it holds the icon.
        if (distance >= best)
            continue;
        const QString file = fileIn(themeName, dir, icon, places);
        if (file.isEmpty())
            continue;
        if (distance == 0)
            return file;
        best = distance;
        nearest = file;
    }
    return nearest;
}

} // namespace

IconTheme::Places IconTheme::Places::inDataDirs(const QStringList& dataDirs, QString theme) {
    Places places;
    for (const QString& dir : dataDirs) {
        places.themeDirs.append(dir + QStringLiteral("/icons"));
        places.pixmapDirs.append(dir + QStringLiteral("/pixmaps"));
    }
    places.theme = std::move(theme);
    return places;
}

IconTheme::Places IconTheme::Places::current() {
    Places places = inDataDirs(Paths::current().dataDirs(), QIcon::themeName());
    // In front, so icons in the home folder win over the data folders' copies in the same theme
    // folder.
    places.themeDirs.prepend(QDir::homePath() + QStringLiteral("/.icons"));
    return places;
}

QString IconTheme::find(const QString& name, int size, const Places& places) {
    if (name.isEmpty() || name.size() > 255)
        return {};
    if (QFileInfo(name).isAbsolute()) {
        const QFileInfo file(name);
        return file.isFile() && kIconSuffixes.contains(file.suffix().toLower())
                   ? file.absoluteFilePath()
                   : QString();
    }
    if (name.contains(u'/') || name.contains(QLatin1String("..")))
        return {};
    // The desktop's theme and what it inherits, breadth first; hicolor always last.
    QStringList order;
    if (!places.theme.isEmpty() && places.theme != QLatin1String("hicolor"))
        order.append(places.theme);
    // Marked as seen beforehand so that a theme inheriting hicolor cannot pull it ahead: hicolor
    // and B as parents of A give the order A, B, hicolor.
    QSet<QString> seen{QStringLiteral("hicolor")};
    // The list grows while it is walked, so it is indexed rather than iterated. Repeats use up
    // places in the limit too.
    for (qsizetype i = 0; i < order.size() && i < kMaxThemes; ++i) {
        // Two parents may have queued the same theme before its turn came; this also ends
        // inheritance loops.
        if (seen.contains(order[i]))
            continue;
        seen.insert(order[i]);
        const auto theme = readTheme(order[i], places);
        if (!theme)
            continue;
        // A nearest match here beats an exact fit in a parent theme.
        if (const QString file = lookupIn(order[i], *theme, name, size, places); !file.isEmpty())
            return file;
        for (const QString& inherited : theme->inherits)
            if (!seen.contains(inherited))
                order.append(inherited);
    }
    if (const auto hicolor = readTheme(QStringLiteral("hicolor"), places)) {
        const QString file = lookupIn(QStringLiteral("hicolor"), *hicolor, name, size, places);
        if (!file.isEmpty())
            return file;
    }
    for (const QString& dir : places.pixmapDirs)
        for (const QString& suffix : kIconSuffixes)
            if (const QString file = dir + u'/' + name + u'.' + suffix; QFileInfo(file).isFile())
                return file;
    return {};
}

} // namespace nimbrel
