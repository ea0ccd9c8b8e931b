import QtQuick

// Stands in for the system controls view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "MiniSystemMonitorView"
    property var monitor: null
}
