import QtQuick

// Stands in for the water view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "WaterCupView"
    property var settings
}
