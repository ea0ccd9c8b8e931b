import QtQuick
import Nimbrel.Agent

// The agent panel as the expanded island draws it, filled with three built-in sample
// sessions (one waiting, one working, one done) and following the display settings.
AgentMonitorView {
    compact: false
    previewSessions: AgentStyle.previewSamples
}
