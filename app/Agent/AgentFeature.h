#pragma once

#include "app/Agent/AgentModels.h"
#include "app/Agent/AgentMonitor.h"
#include "app/Agent/TranscriptReader.h"
#include "app/Agent/Views/AgentPaneModel.h"
#include "app/FeatureKit/FeatureServices.h"

#include <memory>

namespace nimbrel {

// What the coding agents hold in the application.
struct AgentFeature {
    // What the monitor reads of the agents' transcripts.
    TranscriptReader transcripts{AgentPaths::homeDir()};
    // Exists before the islands that show it; takes the agents' events once started (behind
    // the first frame).
    std::unique_ptr<AgentMonitor> monitor;
    // What the agent pane edits.
    std::unique_ptr<AgentPaneModel> pane;
};

// Makes the agent monitor (the islands look again when its sessions change, and the
// settings' derived pages when agents become active or idle) and registers the agent pane.
std::unique_ptr<AgentFeature> startAgent(const FeatureServices& services);

} // namespace nimbrel
