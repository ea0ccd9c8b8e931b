/*
 * Turns a music service's id into something to start or a picture to show. A fixed table gives
 * each service its desktop entry ids, which are searched through the application folders until one
 * reads as a startable application; that single result supplies both the program to run and the
 * icon name. Launching searches again on each call, so an app installed or removed meanwhile is
 * noticed, and it turns to the web address when the search yields nothing. Icons are searched once
 * per launcher and then answered from a hash, misses included.
 */
#include "app/Music/Visuals/MusicServices.h"

#include "app/Music/Artwork.h"
#include "app/Music/IconCache/MusicIconCache.h"
#include "platform/LoginItem/DesktopExec.h"
#include "platform/Storage/BoundedRead.h"
#include "platform/Storage/Paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QVariantMap>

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

// Matches the id exactly, case included, and hands back a copy, so callers can hold the result
// without tying it to the table.
std::optional<MusicService> MusicServices::byId(const QString& id) {
    for (const MusicService& service : all()) {
        if (service.id == id)
            return service;
    }
    return std::nullopt;
}

QStringList DesktopEntries::applicationDirs() {
    QStringList dirs = Paths::current().dataDirs();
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

// Checks go from cheap to costly: the size-limited read, then the keys, then the split of Exec,
// and last the look on disk for the program. A missing Type reads as an empty string and is
// refused like a wrong one.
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
    // Safe to take because splitExec never returns an empty list. What stays in the list becomes
    // the arguments: "player --new x" leaves "--new" and "x".
    const QString program = argv->takeFirst();
    // An absolute program must be executable where it stands; anything else goes through the PATH
    // search. Both give an empty string on failure, so one check covers them.
    const QString resolved = QFileInfo(program).isAbsolute()
                                 ? (QFileInfo(program).isExecutable() ? program : QString())
                                 : QStandardPaths::findExecutable(program);
    if (resolved.isEmpty())
        return std::nullopt;
    return DesktopApp{path, resolved, *argv, keys.value(QStringLiteral("Icon"))};
}

// Ids are the outer loop, so their order outranks the folders': the first id in the last folder
// wins over the second id in the first folder.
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
                // The entry exists but cannot be used, so later folders are not asked for this id
                // and the search moves to the next one. A "Hidden=true" copy in the first folder
                // thus masks a working copy in the second.
                break;
            }
        }
    }
    return std::nullopt;
}

// ---- launcher

MusicLauncher::MusicLauncher(QObject* parent)
    : MusicLauncher([](const QUrl& url) { return QDesktopServices::openUrl(url); },
                    [](const QString& program, const QStringList& args) {
                        return QProcess::startDetached(program, args);
                    },
                    DesktopEntries::applicationDirs(), IconTheme::Places::current(), parent) {}

// Leaves m_icons unset, which makes every icon lookup return a null image.
MusicLauncher::MusicLauncher(OpenUrl openUrl, StartDetached start, QStringList applicationDirs,
                             QObject* parent)
    : QObject(parent), m_openUrl(std::move(openUrl)), m_start(std::move(start)),
      m_dirs(std::move(applicationDirs)) {}

MusicLauncher::MusicLauncher(OpenUrl openUrl, StartDetached start, QStringList applicationDirs,
                             IconTheme::Places icons, QObject* parent)
    : MusicLauncher(std::move(openUrl), std::move(start), std::move(applicationDirs), parent) {
    // Set in the body because a constructor that delegates cannot also initialise members.
    m_icons = std::move(icons);
}

QImage MusicLauncher::iconFor(const QString& serviceId) const {
    // Tests for the key, not for a non-null image: a service without an icon is stored as a null
    // image, and its search is not repeated.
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
    // A service with no desktop ids finds no app here, so it gets no icon.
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

// The first call does the disk searches for all the icons through iconFor; later calls read the
// stored results.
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
        // The result is not looked at: once an app is found, a failed start does not open the web
        // page.
        m_start(app->program, app->arguments);
        return;
    }
    if (service->webUrl.isValid())
        m_openUrl(service->webUrl);
}

} // namespace nimbrel
