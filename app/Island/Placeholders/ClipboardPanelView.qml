import QtQuick

// Stands in for the file tray view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "ClipboardPanelView"
    property var store: null
}
