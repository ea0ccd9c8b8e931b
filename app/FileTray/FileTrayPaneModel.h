#pragma once

#include "app/Settings/SettingsBound.h"

#include <QString>
#include <QUrl>
#include <QVariantList>

namespace nimbrel {

// The file tray pane's rules: which toggles are usable, the expand stepper (0 to 30
// seconds, 0 meaning "just add to the tray") with its read-out, the screenshot folder row
// (automatic or chosen, the path with the home folder shown as "~", whether it is a folder
// that can be watched, or one that is awaited) and the zones of the still preview. Every
// value is worked out anew at each change of the settings; the pane does not watch the file
// system.
class FileTrayPaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool uploadToggleEnabled READ uploadToggleEnabled NOTIFY changed)
    Q_PROPERTY(bool screenshotToTrayToggleEnabled READ screenshotToTrayToggleEnabled NOTIFY changed)
    Q_PROPERTY(bool autoUploadToggleEnabled READ autoUploadToggleEnabled NOTIFY changed)
    Q_PROPERTY(bool autoUploadNoteShown READ autoUploadNoteShown NOTIFY changed)
    Q_PROPERTY(bool stepperEnabled READ stepperEnabled NOTIFY changed)
    Q_PROPERTY(bool canStepUp READ canStepUp NOTIFY changed)
    Q_PROPERTY(bool canStepDown READ canStepDown NOTIFY changed)
    Q_PROPERTY(QString secondsText READ secondsText NOTIFY changed)
    Q_PROPERTY(bool folderAutomatic READ folderAutomatic NOTIFY changed)
    Q_PROPERTY(QString shownFolder READ shownFolder NOTIFY changed)
    Q_PROPERTY(bool folderOk READ folderOk NOTIFY changed)
    // The automatic folder does not exist yet: the watcher waits for it to appear (a fresh
    // home), which is no fault of the user's.
    Q_PROPERTY(bool folderWaiting READ folderWaiting NOTIFY changed)
    // The status line under the folder: its text key and symbol.
    Q_PROPERTY(QString folderStatusKey READ folderStatusKey NOTIFY changed)
    Q_PROPERTY(QString folderStatusSymbol READ folderStatusSymbol NOTIFY changed)
    // Where the folder chooser starts: the effective folder.
    Q_PROPERTY(QUrl folderUrl READ folderUrl NOTIFY changed)
    // The preview's drop zones: maps {titleKey, symbol, accent}.
    Q_PROPERTY(QVariantList zones READ zones NOTIFY changed)

public:
    static constexpr int minSeconds = 0;
    static constexpr int maxSeconds = 30;

    using SettingsBound::SettingsBound;

    bool uploadToggleEnabled() const;
    bool screenshotToTrayToggleEnabled() const;
    bool autoUploadToggleEnabled() const;
    bool autoUploadNoteShown() const;
    bool stepperEnabled() const;
    bool canStepUp() const;
    bool canStepDown() const;
    QString secondsText() const;
    bool folderAutomatic() const;
    QString shownFolder() const;
    bool folderOk() const;
    bool folderWaiting() const;
    QString folderStatusKey() const;
    QString folderStatusSymbol() const;
    QUrl folderUrl() const;
    QVariantList zones() const;

    // One step of the expand stepper (+1 or -1), kept within 0...30.
    Q_INVOKABLE void stepSeconds(int direction);
    // "Auto": the system's screenshot location again.
    Q_INVOKABLE void useAutomaticFolder();
    // The folder chooser's answer: a local folder is stored with its full path; anything
    // else (cancelled, not a local file) changes nothing.
    Q_INVOKABLE void chooseFolder(const QUrl& folder);

    // `path` with `home` shown as "~" when it is home or lies inside it (whole components
    // only: "/home/al2" is not inside "/home/al").
    static QString abbreviateHome(const QString& path, const QString& home);
};

} // namespace nimbrel
