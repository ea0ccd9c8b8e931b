#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace nimbrel::test {

// Points HOME and the XDG variables at a fresh temporary folder for the life of the object
// and restores the previous values afterwards, so a test never touches the user's files.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString configHome() const; // $XDG_CONFIG_HOME
    QString dataHome() const;   // $XDG_DATA_HOME
    QString cacheHome() const;  // $XDG_CACHE_HOME
    QString runtimeDir() const; // $XDG_RUNTIME_DIR (0700)
    // Writes a file below the home folder, creating its folders; returns its full path.
    QString writeFile(const QString& relativePath, const QByteArray& contents) const;

private:
    void set(const char* name, const QString& value);

    QTemporaryDir m_dir;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

} // namespace nimbrel::test
