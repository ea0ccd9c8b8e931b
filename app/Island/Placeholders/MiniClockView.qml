import QtQuick

// Stands in for the weather and clock view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "MiniClockView"
    property var colors: []
    property bool showSeconds: false
    property bool use24Hour: true
}
