#pragma once

#include "app/Aquarium/AquariumGame.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace nimbrel {

// The aquarium's game as a QML type of this module, so that the views it is handed to
// declare it; only the application makes one.
struct AquariumGameRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::AquariumGame)
    QML_NAMED_ELEMENT(AquariumGame)
    QML_UNCREATABLE("Made by the application")
};

} // namespace nimbrel
