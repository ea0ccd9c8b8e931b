#pragma once

#include "app/Settings/Settings.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// Base of the settings window's view models: they follow a Settings object given as
// `settings` (any QObject; anything but a Settings counts as none) and announce
// `changed` on each change of it, so views bound to the model's values follow the settings.
class SettingsBound : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject* settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged)

public:
    using QObject::QObject;

    QObject* settingsObject() const { return m_settings.data(); }
    void setSettingsObject(QObject* settings);
    Settings* settings() const { return m_settings.data(); }

signals:
    void settingsChanged();
    // The settings, or something the model derives from them, changed.
    void changed();

protected:
    // Called after every change of the settings and once when they are set.
    virtual void settingsUpdated() {}

private:
    QPointer<Settings> m_settings;
    QMetaObject::Connection m_connection;
};

} // namespace nimbrel
