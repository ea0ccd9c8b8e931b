#pragma once

#include "platform/Icons/IconTheme.h"

#include <QHash>
#include <QImage>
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
    // The entry's Icon value: an icon name of the icon theme, or an absolute file path.
    QString icon;
};

namespace DesktopEntries {
// Entries larger than this are not read.
inline constexpr qint64 kMaxEntryBytes = 64 * 1024;
// Where desktop entries are looked for: each data folder (Paths::dataDirs) with
// "applications" appended.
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
// web page in the default browser; and gives the buttons the installed apps' own icons.
// Opening does not wait for the app or the browser; failures are silent. The launchers and
// the folders are injectable for tests.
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
    // Also shows the installed apps' own icons, found in `icons`.
    MusicLauncher(OpenUrl openUrl, StartDetached start, QStringList applicationDirs,
                  IconTheme::Places icons, QObject* parent = nullptr);

    // The icon size looked for, in pixels: a 40-point button on a display of up to 2.4
    // pixels a point.
    static constexpr int kIconPixels = 96;

    // [{id, name, hasIcon}] for the buttons: `hasIcon` when the service's app is installed
    // and its own icon was found in the icon theme (iconFor); otherwise the button draws ours.
    QVariantList services() const;
    // The installed app's own icon of a service (decoded once through MusicIconCache), or a
    // null image. Looked up once per launcher.
    QImage iconFor(const QString& serviceId) const;
    Q_INVOKABLE void launch(const QString& serviceId) const;

private:
    QImage lookUpIcon(const MusicService& service) const;

    OpenUrl m_openUrl;
    StartDetached m_start;
    QStringList m_dirs;
    std::optional<IconTheme::Places> m_icons;
    mutable QHash<QString, QImage> m_iconsFound;
};

} // namespace nimbrel
