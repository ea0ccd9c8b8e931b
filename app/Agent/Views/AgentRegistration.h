#pragma once

#include "app/Agent/AgentMonitor.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace nimbrel {

// The coding agents' monitor as a QML type of this module, so that the views it is handed
// to declare it; only the application makes one.

struct AgentMonitorRegistration {
    Q_GADGET
    QML_FOREIGN(nimbrel::AgentMonitor)
    QML_NAMED_ELEMENT(AgentMonitor)
    QML_UNCREATABLE("Made by the application")
};

} // namespace nimbrel
