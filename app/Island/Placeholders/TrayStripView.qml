import QtQuick

// Stands in for the file tray view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "TrayStripView"
    property var tray
    property bool uploadEnabled: true
    signal preview(url file)
}
