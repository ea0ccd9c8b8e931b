#pragma once

#include "app/Settings/SettingsBound.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class Settings;

// The rules and texts of the translator's settings pane: the auto-close stepper (0 to 60
// seconds, 0 meaning never) and why the translate hot key does not work, as the
// application's hot keys (`hotkeys`, the HotkeyManager) report it.
class TranslatePaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* hotkeys READ hotkeys WRITE setHotkeys NOTIFY changed)
    Q_PROPERTY(QString autoCloseText READ autoCloseText NOTIFY changed)
    Q_PROPERTY(bool canStepUp READ canStepUp NOTIFY changed)
    Q_PROPERTY(bool canStepDown READ canStepDown NOTIFY changed)
    Q_PROPERTY(QString hotkeyFailure READ hotkeyFailure NOTIFY changed)

public:
    static constexpr int kMaxAutoClose = 60;

    explicit TranslatePaneModel(QObject* parent = nullptr);

    QObject* hotkeys() const { return m_hotkeys.data(); }
    void setHotkeys(QObject* hotkeys);

    QString autoCloseText() const;
    bool canStepUp() const;
    bool canStepDown() const;
    QString hotkeyFailure() const;

    Q_INVOKABLE void stepAutoClose(int delta);

private:
    QPointer<QObject> m_hotkeys;
    QMetaObject::Connection m_hotkeyConnection;
};

} // namespace nimbrel
