import QtQuick

// Stands in for the water view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "WaterPeekView"
    property bool vertical: false
    property string theme
    property string peekStyle
}
