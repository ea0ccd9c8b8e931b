#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class Settings;

// The rules and texts of the translator's settings pane: the auto-close stepper (0 to 60
// seconds, 0 meaning never) and why the translate hot key does not work, as the
// application's hot keys (`hotkeys`, the HotkeyManager) report it.
class TranslatePaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY changed)
    Q_PROPERTY(QObject* hotkeys READ hotkeys WRITE setHotkeys NOTIFY changed)
    Q_PROPERTY(QString autoCloseText READ autoCloseText NOTIFY changed)
    Q_PROPERTY(bool canStepUp READ canStepUp NOTIFY changed)
    Q_PROPERTY(bool canStepDown READ canStepDown NOTIFY changed)
    Q_PROPERTY(QString hotkeyFailure READ hotkeyFailure NOTIFY changed)

public:
    static constexpr int kMaxAutoClose = 60;

    using QObject::QObject;

    QObject* settingsObject() const;
    void setSettingsObject(QObject* settings);
    QObject* hotkeys() const { return m_hotkeys.data(); }
    void setHotkeys(QObject* hotkeys);

    QString autoCloseText() const;
    bool canStepUp() const;
    bool canStepDown() const;
    QString hotkeyFailure() const;

    Q_INVOKABLE void stepAutoClose(int delta);

signals:
    void changed();

private:
    QPointer<Settings> m_settings;
    QPointer<QObject> m_hotkeys;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_hotkeyConnection;
};

} // namespace nimbrel
