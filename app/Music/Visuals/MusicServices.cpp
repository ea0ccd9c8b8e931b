#include "app/Music/Visuals/MusicServices.h"

#include "app/Music/Artwork.h"
#include "app/SettingsWindow/IconCache/MusicIconCache.h"
#include "platform/LoginItem/DesktopExec.h"
#include "platform/Storage/BoundedRead.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QVariantMap>

#include <cstdlib>
#include <limits>

namespace nimbrel {

const QList<MusicService>& MusicServices::all() {
    static const QList<MusicService> services{
        {QStringLiteral("music"),
         QStringLiteral("Apple Music"),
         {},
         QUrl(QStringLiteral("https://music.apple.com/"))},
        {QStringLiteral("spotify"),
         QStringLiteral("Spotify"),
         {QStringLiteral("spotify.desktop"), QStringLiteral("com.spotify.Client.desktop"),
          QStringLiteral("spotify_spotify.desktop")},
         QUrl(QStringLiteral("https://open.spotify.com/"))},
        {QStringLiteral("youtube"),
         QStringLiteral("YouTube"),
         {},
         QUrl(QStringLiteral("https://www.youtube.com/"))},
    };
    return services;
}

std::optional<MusicService> MusicServices::byId(const QString& id) {
    for (const MusicService& service : all()) {
        if (service.id == id)
            return service;
    }
    return std::nullopt;
}

QStringList DesktopEntries::dataDirs() {
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    dirs.append(home);
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : system.split(u':', Qt::SkipEmptyParts))
        dirs.append(dir);
    return dirs;
}

QStringList DesktopEntries::applicationDirs() {
    QStringList dirs = dataDirs();
    for (QString& dir : dirs)
        dir += QStringLiteral("/applications");
    return dirs;
}

std::optional<QStringList> DesktopEntries::splitExec(const QString& exec) {
    auto argv = DesktopExec::parse(exec);
    if (!argv || argv->isEmpty())
        return std::nullopt;
    return argv;
}

std::optional<DesktopApp> DesktopEntries::readEntry(const QString& path) {
    const auto bytes = Artwork::readLocalFile(path, kMaxEntryBytes);
    if (!bytes)
        return std::nullopt;
    const auto keys = DesktopExec::entryKeys(QString::fromUtf8(*bytes));
    const QString type = keys.value(QStringLiteral("Type"));
    const QString exec = keys.value(QStringLiteral("Exec"));
    const QString hidden = keys.value(QStringLiteral("Hidden"));
    if (type != QLatin1String("Application") || hidden == QLatin1String("true"))
        return std::nullopt;
    auto argv = splitExec(exec);
    if (!argv)
        return std::nullopt;
    const QString program = argv->takeFirst();
    const QString resolved = QFileInfo(program).isAbsolute()
                                 ? (QFileInfo(program).isExecutable() ? program : QString())
                                 : QStandardPaths::findExecutable(program);
    if (resolved.isEmpty())
        return std::nullopt;
    return DesktopApp{path, resolved, *argv, keys.value(QStringLiteral("Icon"))};
}

std::optional<DesktopApp> DesktopEntries::find(const QStringList& ids, const QStringList& dirs) {
    for (const QString& id : ids) {
        // An id is one file name, never a path.
        if (id.isEmpty() || id.contains(u'/'))
            continue;
        for (const QString& dir : dirs) {
            const QString path = dir + u'/' + id;
            if (QFileInfo::exists(path)) {
                // The first folder holding an id decides for it, as for any desktop.
                if (auto app = readEntry(path))
                    return app;
                break;
            }
        }
    }
    return std::nullopt;
}

// ---- icon themes

namespace {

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
        if (eq <= 0 || group.isEmpty())
            continue;
        auto& keys = groups[group];
        const QString key = line.left(eq).trimmed().toString();
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed().toString());
    }
    return groups;
}

int number(const QHash<QString, QString>& keys, const char* key, int fallback) {
    bool ok = false;
    const int value = keys.value(QLatin1String(key)).toInt(&ok);
    return ok ? value : fallback;
}

// Hicolor's usual folders, for a hicolor that was installed without its index.
Theme plainHicolor() {
    Theme theme;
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
            const int size = number(keys, "Size", 0);
            // Folders for other display scales are drawn at a multiple of their size.
            if (size <= 0 || number(keys, "Scale", 1) != 1 || path.contains(QLatin1String("..")))
                continue;
            const QString type = keys.value(QStringLiteral("Type"));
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

IconTheme::Places IconTheme::Places::current() {
    Places places;
    places.themeDirs.append(QDir::homePath() + QStringLiteral("/.icons"));
    for (const QString& dir : DesktopEntries::dataDirs()) {
        places.themeDirs.append(dir + QStringLiteral("/icons"));
        places.pixmapDirs.append(dir + QStringLiteral("/pixmaps"));
    }
    places.theme = QIcon::themeName();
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
    QSet<QString> seen{QStringLiteral("hicolor")};
    for (qsizetype i = 0; i < order.size() && i < kMaxThemes; ++i) {
        if (seen.contains(order[i]))
            continue;
        seen.insert(order[i]);
        const auto theme = readTheme(order[i], places);
        if (!theme)
            continue;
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

// ---- launcher

MusicLauncher::MusicLauncher(QObject* parent)
    : MusicLauncher([](const QUrl& url) { return QDesktopServices::openUrl(url); },
                    [](const QString& program, const QStringList& args) {
                        return QProcess::startDetached(program, args);
                    },
                    DesktopEntries::applicationDirs(), IconTheme::Places::current(), parent) {}

MusicLauncher::MusicLauncher(OpenUrl openUrl, StartDetached start, QStringList applicationDirs,
                             QObject* parent)
    : QObject(parent), m_openUrl(std::move(openUrl)), m_start(std::move(start)),
      m_dirs(std::move(applicationDirs)) {}

MusicLauncher::MusicLauncher(OpenUrl openUrl, StartDetached start, QStringList applicationDirs,
                             IconTheme::Places icons, QObject* parent)
    : MusicLauncher(std::move(openUrl), std::move(start), std::move(applicationDirs), parent) {
    m_icons = std::move(icons);
}

QImage MusicLauncher::iconFor(const QString& serviceId) const {
    if (const auto it = m_iconsFound.constFind(serviceId); it != m_iconsFound.constEnd())
        return *it;
    const auto service = MusicServices::byId(serviceId);
    const QImage icon = service ? lookUpIcon(*service) : QImage();
    m_iconsFound.insert(serviceId, icon);
    return icon;
}

QImage MusicLauncher::lookUpIcon(const MusicService& service) const {
    if (!m_icons)
        return {};
    const auto app = DesktopEntries::find(service.desktopIds, m_dirs);
    if (!app || app->icon.isEmpty())
        return {};
    const QString file = IconTheme::find(app->icon, kIconPixels, *m_icons);
    if (file.isEmpty())
        return {};
    const auto bytes = readWholeFile(file, IconTheme::kMaxIconBytes);
    if (!bytes)
        return {};
    // The cache makes each picture once, keyed by its text.
    return MusicIconCache::image(QString::fromLatin1(bytes->toBase64()));
}

QVariantList MusicLauncher::services() const {
    QVariantList list;
    for (const MusicService& service : MusicServices::all()) {
        list.append(QVariantMap{{QStringLiteral("id"), service.id},
                                {QStringLiteral("name"), service.name},
                                {QStringLiteral("hasIcon"), !iconFor(service.id).isNull()}});
    }
    return list;
}

void MusicLauncher::launch(const QString& serviceId) const {
    const auto service = MusicServices::byId(serviceId);
    if (!service)
        return;
    if (const auto app = DesktopEntries::find(service->desktopIds, m_dirs)) {
        m_start(app->program, app->arguments);
        return;
    }
    if (service->webUrl.isValid())
        m_openUrl(service->webUrl);
}

} // namespace nimbrel
