#pragma once

#include "app/Shell/FeatureServices.h"

#include <memory>

namespace nimbrel {

class AgentMonitor;
class AgentPaneModel;
class TranscriptReader;

// The coding agents' part of the application.
struct AgentFeature {
    AgentFeature();
    ~AgentFeature();

    std::unique_ptr<TranscriptReader> transcripts;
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
