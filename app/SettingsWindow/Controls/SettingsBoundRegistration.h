#pragma once

#include "app/Settings/SettingsBound.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// SettingsBound lives with the settings; this module registers it for QML, as the base
// the panes' models share.
struct SettingsBoundRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::SettingsBound)
    QML_ANONYMOUS
};

} // namespace nimbrel
