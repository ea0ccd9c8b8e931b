#pragma once

#include "app/Equalizer/EqualizerController.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace nimbrel {

// The equaliser's controller as a QML type of this module, so that the views it is handed
// to declare it; only the application makes one.

struct EqualizerControllerRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::EqualizerController)
    QML_NAMED_ELEMENT(EqualizerController)
    QML_UNCREATABLE("Made by the application")
};

} // namespace nimbrel
