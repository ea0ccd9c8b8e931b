import QtQuick

// Stands in for the focus view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "FocusToolPanel"
    property var timer: null
    signal expand()
}
