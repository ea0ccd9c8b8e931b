#pragma once

#include "app/Settings/Settings.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace nimbrel {

// Makes Settings known to QML as the type `Settings` of Nimbrel.Settings, so that views
// declare it (`required property Settings settings`); only the application makes one.
struct SettingsRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::Settings)
    QML_NAMED_ELEMENT(Settings)
    QML_UNCREATABLE("The settings are made by the application")
};

} // namespace nimbrel
