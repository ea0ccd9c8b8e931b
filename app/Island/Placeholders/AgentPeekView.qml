import QtQuick

// Stands in for the agent view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "AgentPeekView"
    property string agentState
    property string title
    property string project
}
