import QtQuick

// Stands in for the agent view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "AgentMonitorView"
    property var monitor
    property var settings
    property bool compact: false
    property var previewSessions: null
}
