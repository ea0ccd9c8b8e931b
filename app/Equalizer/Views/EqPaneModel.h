#pragma once

#include "app/Equalizer/EqualizerController.h"
#include "app/Settings/SettingsBound.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace nimbrel {

class Settings;

// The equaliser's settings pane: the switches' footer and enabled state, the equaliser's
// state in words, and the button that opens the system's volume control (pavucontrol)
// where it is installed. PipeWire asks for no capture permission, so the pane shows the
// state where a permission would be explained. Main thread.
class EqPaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        nimbrel::EqualizerController* controller READ controller WRITE setController NOTIFY changed)
    // PipeWire runs: the switches can be used.
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QString enableFooter READ enableFooter NOTIFY changed)
    Q_PROPERTY(QString stateText READ stateText NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QVariantList gains READ gains NOTIFY changed)
    Q_PROPERTY(QStringList bandLabels READ bandLabels CONSTANT)
    Q_PROPERTY(bool volumeControlInstalled READ volumeControlInstalled CONSTANT)
public:
    // Finds the volume control program; answers its absolute path or empty. Starts it.
    using Finder = std::function<QString()>;
    using Launcher = std::function<bool(const QString& program)>;

    explicit EqPaneModel(QObject* parent = nullptr);
    EqPaneModel(Finder finder, Launcher launcher, QObject* parent = nullptr);

    EqualizerController* controller() const { return m_controller.data(); }
    void setController(EqualizerController* controller);

    bool available() const;
    QString enableFooter() const;
    QString stateText() const;
    bool failed() const;
    QVariantList gains() const;
    QStringList bandLabels() const;
    bool volumeControlInstalled() const { return !m_volumeControl.isEmpty(); }

    // Starts the volume control; false when it is not installed or did not start.
    Q_INVOKABLE bool openVolumeControl();

private:
    QPointer<EqualizerController> m_controller;
    QMetaObject::Connection m_controllerLink;
    Launcher m_launch;
    QString m_volumeControl;
};

} // namespace nimbrel
