/*
 * Turns an application key into the URL of an icon file, by way of the application's desktop entry
 * and the icon theme. iconUrl() answers from a cache and calls lookup() on a miss; lookup() takes
 * the icon name from the first readable entry in folder order. Where there is no entry, or no icon
 * name in it, the key itself is the name looked for.
 */
#include "app/Equalizer/Views/AppIconLookup.h"

#include "platform/LoginItem/DesktopExec.h"
#include "platform/Storage/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace nimbrel {

namespace {

bool isRegularFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace

AppIconLookup::AppIconLookup(QStringList dataDirs)
    : AppIconLookup(dataDirs, IconTheme::Places::inDataDirs(dataDirs, {})) {}

AppIconLookup::AppIconLookup(QStringList dataDirs, IconTheme::Places icons)
    : m_dataDirs(std::move(dataDirs)), m_icons(std::move(icons)) {}

AppIconLookup& AppIconLookup::shared() {
    static AppIconLookup instance(Paths::current().dataDirs(), IconTheme::Places::current());
    return instance;
}

QString AppIconLookup::iconUrl(const QString& key) {
    if (const auto it = m_cache.constFind(key); it != m_cache.constEnd())
        return *it;
    const QString url = lookup(key);
    m_cache.insert(key, url);
    return url;
}

QString AppIconLookup::iconNameFromEntry(const QByteArray& text) {
    return DesktopExec::entryKeys(QString::fromUtf8(text)).value(QStringLiteral("Icon"));
}

QString AppIconLookup::lookup(const QString& rawKey) const {
    QString key = rawKey;
    // The suffix has 8 characters, so the keys player and player.desktop lead to the same entry.
    if (key.endsWith(QLatin1String(".desktop")))
        key.chop(8);
    // Process-id keys have no entry; other keys must be one safe file name.
    if (key.startsWith(QLatin1String("pid.")) || !Paths::isSafeComponent(key + ".desktop"))
        return {};
    QString icon;
    for (const QString& dir : m_dataDirs) {
        const QString path =
            dir + QStringLiteral("/applications/") + key + QStringLiteral(".desktop");
        if (!isRegularFile(path))
            continue;
        QFile file(path);
        // An entry that is too large or does not open is passed over and the next folder is tried;
        // one that is read ends the search, even without an icon name.
        if (file.size() > kMaxEntryBytes || !file.open(QIODevice::ReadOnly))
            continue;
        icon = iconNameFromEntry(file.read(kMaxEntryBytes));
        break;
    }
    if (icon.isEmpty())
        icon = key;
    const QString found = IconTheme::find(icon, kIconPixels, m_icons);
    return found.isEmpty() ? QString() : QUrl::fromLocalFile(found).toString();
}

} // namespace nimbrel
