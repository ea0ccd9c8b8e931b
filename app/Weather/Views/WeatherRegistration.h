#pragma once

#include "app/Weather/WeatherController.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace nimbrel {

// The weather's controller as a QML type of this module, so that the views it is handed to
// declare it; only the application makes one.

struct WeatherControllerRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::WeatherController)
    QML_NAMED_ELEMENT(WeatherController)
    QML_UNCREATABLE("Made by the application")
};

} // namespace nimbrel
