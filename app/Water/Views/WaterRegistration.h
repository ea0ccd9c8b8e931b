#pragma once

#include "app/Water/WaterSound.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace nimbrel {

// The reminder's sound as a QML type of this module, so that the pane it is handed to
// declares it; only the application makes one.
struct WaterSoundRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::WaterSound)
    QML_NAMED_ELEMENT(WaterSound)
    QML_UNCREATABLE("Made by the application")
};

} // namespace nimbrel
