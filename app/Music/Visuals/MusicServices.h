#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace nimbrel {

// A music service the empty music widget offers: its desktop app when one is installed,
// else its web player.
struct MusicService {
    QString id;
    QString name;
    // Desktop entry ids of the service's desktop app, in the order they are looked for.
    QStringList desktopIds;
    QUrl webUrl;
};

namespace MusicServices {
// The services in the order their buttons show.
const QList<MusicService>& all();
std::optional<MusicService> byId(const QString& id);
} // namespace MusicServices

// An application found through its desktop entry, ready to start: the program and its
// arguments, never a command line for a shell.
struct DesktopApp {
    QString entryPath;
    QString program;
    QStringList arguments;
};

namespace DesktopEntries {
// Entries larger than this are not read.
inline constexpr qint64 kMaxEntryBytes = 64 * 1024;
// Where desktop entries are looked for: $XDG_DATA_HOME (or ~/.local/share), then each of
// $XDG_DATA_DIRS (or /usr/local/share:/usr/share), each with "applications" appended.
QStringList applicationDirs();
// The Exec value split into the program and its arguments as the desktop entry format
// quotes them (DesktopExec::parse), with the field codes (files, URLs, the icon…) dropped and
// "%%" made "%". Nothing when the value is malformed (an unclosed quote) or empty.
std::optional<QStringList> splitExec(const QString& exec);
// Reads one entry: an application, not hidden, with an Exec that splits and a program
// that exists (an absolute path, or a name found on PATH).
std::optional<DesktopApp> readEntry(const QString& path);
// The first of `ids` found, in order, in the first folder of `dirs` that holds it.
std::optional<DesktopApp> find(const QStringList& ids, const QStringList& dirs);
} // namespace DesktopEntries

// Opens a service from the empty music widget: its desktop app when installed, else its
// web page in the default browser. Opening does not wait for the app or the browser;
// failures are silent. The launchers and the folders are injectable for tests.
class MusicLauncher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList services READ services CONSTANT)

public:
    using OpenUrl = std::function<bool(const QUrl&)>;
    using StartDetached = std::function<bool(const QString& program, const QStringList& args)>;

    explicit MusicLauncher(QObject* parent = nullptr);
    MusicLauncher(OpenUrl openUrl, StartDetached start, QStringList applicationDirs,
                  QObject* parent = nullptr);

    // [{id, name}] for the buttons.
    QVariantList services() const;
    Q_INVOKABLE void launch(const QString& serviceId) const;

private:
    OpenUrl m_openUrl;
    StartDetached m_start;
    QStringList m_dirs;
};

} // namespace nimbrel
