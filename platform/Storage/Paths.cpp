/*
 * Works out the folders Nimbrel uses from the environment and prepares the private ones.
 * fromEnvironment fixes the base folders once, and the getters append names to them without
 * touching the disk, apart from runtimeDir, which inspects its folder, and the picture and desktop
 * getters, which read user-dirs.dirs through userDir. appSupportPath goes further and creates the
 * folder it returns, passing each level through ensurePrivateDir. An empty string from runtimeDir
 * or appSupportPath means there is no usable folder, so callers must test for it.
 */
#include "platform/Storage/Paths.h"

#include "platform/Storage/BoundedRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace nimbrel {
namespace {

const QString kAppFolder = QStringLiteral("Nimbrel");

// An XDG base variable counts only when it holds an absolute path.
QString baseDir(const QProcessEnvironment& env, const char* name, const QString& fallback) {
    const QString value = env.value(QString::fromLatin1(name));
    // Cleaning drops a trailing slash, so "/x/cfg/" becomes "/x/cfg" and the getters join names
    // with a single one.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

} // namespace

Paths Paths::fromEnvironment(const QProcessEnvironment& env) {
    Paths p;
    p.m_home = env.value(QStringLiteral("HOME"));
    // The home folder is settled first because the fallbacks below are built from it.
    if (!QDir::isAbsolutePath(p.m_home))
        p.m_home = QDir::homePath();
    p.m_home = QDir::cleanPath(p.m_home);
    p.m_configHome = baseDir(env, "XDG_CONFIG_HOME", p.m_home + QStringLiteral("/.config"));
    p.m_dataHome = baseDir(env, "XDG_DATA_HOME", p.m_home + QStringLiteral("/.local/share"));
    p.m_cacheHome = baseDir(env, "XDG_CACHE_HOME", p.m_home + QStringLiteral("/.cache"));
    // No fallback exists for this one: unset or relative leaves it empty, and runtimeDir then
    // returns nothing.
    p.m_runtimeDir = baseDir(env, "XDG_RUNTIME_DIR", QString());
    QString system = env.value(QStringLiteral("XDG_DATA_DIRS"));
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    // Relative entries are dropped: "share:/opt/share" leaves just "/opt/share".
    for (const QString& dir : system.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            p.m_systemDataDirs << dir;
    return p;
}

QStringList Paths::dataDirs() const {
    // The user's own folder comes first, so a search in list order meets it before the system
    // ones.
    return QStringList{m_dataHome} + m_systemDataDirs;
}

const Paths& Paths::current() {
    // The environment is read once, at the first call; later changes to it are not seen here.
    static const Paths paths = fromEnvironment(QProcessEnvironment::systemEnvironment());
    return paths;
}

QString Paths::runtimeDir() const {
    if (m_runtimeDir.isEmpty())
        return {};
    struct stat st {};
    const QByteArray native = QFile::encodeName(m_runtimeDir);
    // Checked at each call, since the folder can change while the program runs. It must belong to
    // this user and give group and others nothing: 0700 passes, while 0750 & 077 leaves 050 and is
    // refused.
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return m_runtimeDir;
}

QString Paths::configDir() const {
    return m_configHome + QLatin1Char('/') + kAppFolder;
}
QString Paths::defaultsFile() const {
    return configDir() + QStringLiteral("/defaults.json");
}
QString Paths::appSupportDir() const {
    return m_dataHome + QLatin1Char('/') + kAppFolder;
}
QString Paths::writtenFoldersFile() const {
    return appSupportDir() + QStringLiteral("/written-folders");
}
QString Paths::cacheDir() const {
    return m_cacheHome + QLatin1Char('/') + kAppFolder;
}

QString Paths::picturesDir() const {
    return userDir("XDG_PICTURES_DIR", QStringLiteral("Pictures"));
}
QString Paths::desktopDir() const {
    return userDir("XDG_DESKTOP_DIR", QStringLiteral("Desktop"));
}
QString Paths::screenshotsDir() const {
    return picturesDir() + QStringLiteral("/Screenshots");
}

// user-dirs.dirs is a shell fragment written by xdg-user-dirs: lines of the form
// XDG_PICTURES_DIR="$HOME/Pictures". Only that form and absolute paths are accepted; the
// file is never run.
QString Paths::userDir(const char* key, const QString& fallbackName) const {
    const QString fallback = m_home + QLatin1Char('/') + fallbackName;
    QFile file(m_configHome + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    const QByteArray prefix = QByteArray(key) + "=\"";
    const QByteArray contents = readUpTo(file, 64 * 1024);
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        // The size test rejects a line that ends right after the opening quote, where that one
        // quote would satisfy both the start and the end test and the length below would be
        // negative.
        if (!line.startsWith(prefix) || !line.endsWith('"') || line.size() <= prefix.size())
            continue;
        QString value = QString::fromUtf8(line.mid(prefix.size(), line.size() - prefix.size() - 1));
        // Five characters are cut, leaving the slash: "$HOME/Pictures" becomes the home path plus
        // "/Pictures".
        if (value.startsWith(QLatin1String("$HOME/")))
            value = m_home + value.mid(5);
        else if (value == QLatin1String("$HOME"))
            value = m_home;
        // The first matching line decides; a relative or empty value ends the search with the
        // fallback.
        if (!QDir::isAbsolutePath(value))
            return fallback;
        value = QDir::cleanPath(value);
        // xdg-user-dirs sets a disabled folder to $HOME itself.
        return value == m_home ? fallback : value;
    }
    return fallback;
}

QString Paths::appSupportPath(const QString& relative) const {
    if (!isSafeRelativePath(relative))
        return {};
    const QString base = appSupportDir();
    if (!ensurePrivateDir(base))
        return {};
    QString dir = base;
    // Each level is made separately because ensurePrivateDir tightens just the last folder of its
    // path. For "a/b" both "a" and "a/b" become private.
    for (const QString& part : relative.split(QLatin1Char('/'))) {
        dir += QLatin1Char('/') + part;
        if (!ensurePrivateDir(dir))
            return {};
    }
    return dir;
}

bool Paths::ensurePrivateDir(const QString& dir, QString* problem) {
    auto refuse = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return false;
    };
    if (dir.isEmpty())
        return refuse(QStringLiteral("no folder given"));
    if (!QDir().mkpath(dir))
        return refuse(QStringLiteral("cannot create it"));
    const QByteArray native = QFile::encodeName(dir);
    struct stat st {};
    // lstat looks at the entry itself, so a link is recognised before stat follows it to the real
    // folder.
    if (::lstat(native.constData(), &st) != 0)
        return refuse(QStringLiteral("cannot inspect it: ") +
                      QString::fromLocal8Bit(strerror(errno)));
    // The link is the user's arrangement: the real folder is used as it is.
    const bool linked = S_ISLNK(st.st_mode);
    if (linked && ::stat(native.constData(), &st) != 0)
        return refuse(QStringLiteral("it links to nothing"));
    if (!S_ISDIR(st.st_mode))
        return refuse(QStringLiteral("it is not a folder"));
    // Creating files in a folder takes both write and search permission. A folder with 0555 is
    // refused here as "mode 0555", before any chmod; one with 0755 passes and, unless reached
    // through a link, is tightened to 0700.
    if ((st.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR))
        return refuse(QStringLiteral("it is read-only (mode %1)")
                          .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
    // Private means taking access away from others, never giving the owner more.
    if (!linked && (st.st_mode & 077) != 0 && ::chmod(native.constData(), st.st_mode & 0700) != 0)
        return refuse(QStringLiteral("cannot make it private: ") +
                      QString::fromLocal8Bit(strerror(errno)));
    return true;
}

bool Paths::isSafeComponent(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    // The limit for a file name on Linux counts bytes, not characters: 128 times "é" is 256 bytes
    // and is refused.
    return name.toUtf8().size() <= 255;
}

bool Paths::isSafeRelativePath(const QString& path) {
    if (path.isEmpty())
        return false;
    // Empty parts are kept by the split and then refused, so "/a", "a//b" and "a/" all fail.
    const QStringList parts = path.split(QLatin1Char('/'));
    return std::all_of(parts.begin(), parts.end(), isSafeComponent);
}

} // namespace nimbrel
