/*
 * Builds a small home tree in a temporary folder and redirects the environment to it through
 * set(), which notes the old values for the destructor to put back. The environment belongs to the
 * whole process, so objects whose lives overlap must end in reverse order of creation.
 */
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nimbrel::test {

TempHome::TempHome() {
    QDir root(m_dir.path());
    for (const char* sub : {".config", ".local/share", ".cache", "run"})
        root.mkpath(QString::fromLatin1(sub));
    // The XDG rules want the runtime folder open to its owner only, whatever the umask gave it.
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    set("HOME", m_dir.path());
    set("XDG_CONFIG_HOME", configHome());
    set("XDG_DATA_HOME", dataHome());
    set("XDG_CACHE_HOME", cacheHome());
    set("XDG_RUNTIME_DIR", runtimeDir());
}

TempHome::~TempHome() {
    // Runs before m_dir is destroyed. An unset variable is removed again, not left empty.
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

void TempHome::set(const char* name, const QString& value) {
    const QByteArray key(name);
    // Only the first value is saved; a second set() must not replace the original.
    if (!m_saved.count(key)) {
        m_saved[key] =
            qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    qputenv(name, value.toUtf8());
}

QString TempHome::configHome() const {
    return m_dir.filePath(QStringLiteral(".config"));
}
QString TempHome::dataHome() const {
    return m_dir.filePath(QStringLiteral(".local/share"));
}
QString TempHome::cacheHome() const {
    return m_dir.filePath(QStringLiteral(".cache"));
}
QString TempHome::runtimeDir() const {
    return m_dir.filePath(QStringLiteral("run"));
}

QString TempHome::writeFile(const QString& relativePath, const QByteArray& contents) const {
    const QString full = m_dir.filePath(relativePath);
    // A folder that cannot be made leads to the empty result below.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(contents);
    return full;
}

} // namespace nimbrel::test
