#pragma once

#include "app/Settings/Settings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// Base of the view models of the settings panes: they follow the Settings object given as
// `settings` and announce `changed` on each change of it (or on the notifications a model
// names), so views bound to the model's values follow the settings.
class SettingsBound : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(nimbrel::Settings* settings READ settings WRITE setSettings NOTIFY settingsChanged)

public:
    // A change notification of Settings.
    using Signal = void (Settings::*)();

    using QObject::QObject;

    Settings* settings() const { return m_settings.data(); }
    void setSettings(Settings* settings);

signals:
    void settingsChanged();
    // The settings, or something the model derives from them, changed.
    void changed();

protected:
    // Follows only the given notifications of the settings instead of every change.
    SettingsBound(QList<Signal> followed, QObject* parent)
        : QObject(parent), m_followed(std::move(followed)) {}

    // Called after every change of the settings and once when they are set.
    virtual void settingsUpdated() {}
    // The same moment, answering whether `changed` is to be announced now: by default
    // settingsUpdated() and yes. A model that announces `changed` itself, only when what it
    // shows really changed, answers no.
    virtual bool updateFromSettings() {
        settingsUpdated();
        return true;
    }

private:
    QPointer<Settings> m_settings;
    QList<Signal> m_followed{&Settings::changed};
    QList<QMetaObject::Connection> m_connections;
};

} // namespace nimbrel
