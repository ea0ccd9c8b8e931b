#include "app/Equalizer/Views/AppIconLookup.h"

#include "platform/LoginItem/DesktopExec.h"
#include "platform/Storage/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace nimbrel {

namespace {

QStringList systemDataDirs() {
    QStringList dirs;
    dirs << Paths::current().dataHome();
    QString sys = qEnvironmentVariable("XDG_DATA_DIRS");
    if (sys.isEmpty())
        sys = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : sys.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            dirs << dir;
    return dirs;
}

bool isRegularFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace

AppIconLookup::AppIconLookup(QStringList dataDirs) : m_dataDirs(std::move(dataDirs)) {}

AppIconLookup& AppIconLookup::shared() {
    static AppIconLookup instance(systemDataDirs());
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
        if (file.size() > kMaxEntryBytes || !file.open(QIODevice::ReadOnly))
            continue;
        icon = iconNameFromEntry(file.read(kMaxEntryBytes));
        break;
    }
    if (icon.isEmpty())
        icon = key;
    const QString found = findIconFile(icon);
    return found.isEmpty() ? QString() : QUrl::fromLocalFile(found).toString();
}

QString AppIconLookup::findIconFile(const QString& icon) const {
    if (QDir::isAbsolutePath(icon))
        return isRegularFile(icon) ? icon : QString();
    if (!Paths::isSafeComponent(icon))
        return {};
    static const char* const sizes[] = {"48x48", "64x64",   "scalable", "128x128", "256x256",
                                        "32x32", "512x512", "24x24",    "16x16"};
    static const char* const exts[] = {".png", ".svg"};
    for (const QString& dir : m_dataDirs) {
        for (const char* size : sizes)
            for (const char* ext : exts) {
                const QString path = dir + QStringLiteral("/icons/hicolor/") + QLatin1String(size) +
                                     QStringLiteral("/apps/") + icon + QLatin1String(ext);
                if (isRegularFile(path))
                    return path;
            }
    }
    for (const QString& dir : m_dataDirs)
        for (const char* ext : exts) {
            const QString path = dir + QStringLiteral("/pixmaps/") + icon + QLatin1String(ext);
            if (isRegularFile(path))
                return path;
        }
    return {};
}

} // namespace nimbrel
