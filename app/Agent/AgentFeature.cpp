#include "app/Agent/AgentFeature.h"

#include "app/Agent/HookInstaller.h"
#include "app/FeatureKit/ShellServices.h"
#include "app/Settings/Settings.h"
#include "app/WidgetSettings/WidgetKind.h"

namespace nimbrel {

std::unique_ptr<AgentFeature> startAgent(const FeatureServices& services) {
    auto agents = std::make_unique<AgentFeature>();
    agents->monitor = std::make_unique<AgentMonitor>(
        AgentMonitor::Config::fromHome(), services.clock, services.scheduler, agents->transcripts);
    AgentMonitor* monitor = agents->monitor.get();
    // The closed island shows how many agents wait and whether any is at work.
    services.island.agentWaitingCount = [monitor] {
        return monitor->waitingCount();
    };
    services.island.agentHasActive = [monitor] {
        return monitor->hasActive();
    };
    QObject::connect(monitor, &AgentMonitor::sessionsChanged, &services.islandChanged,
                     &ShellEvents::changed);
    // The nook lists the agent widget only while agents are active: the settings' derived
    // pages follow when that flips.
    QObject::connect(monitor, &AgentMonitor::sessionsChanged, &services.owner,
                     [monitor, &settings = services.settings, active = false]() mutable {
                         if (monitor->hasActive() == active)
                             return;
                         active = !active;
                         settings.refreshDerived();
                     });
    // Each pane is built anew whenever its kind is selected; what it edits lives here.
    agents->pane = std::make_unique<AgentPaneModel>(
        AgentPaneModel::Deps{services.settings, &services.sound, AgentPaths::homeDir(),
                             HookInstaller::currentExecutablePath()});
    services.registerPane(WidgetKind::agentMonitor, "Agent/AgentMonitorWidgetSettings.qml", "model",
                          agents->pane.get());
    return agents;
}

} // namespace nimbrel
