import QtQuick

// Stands in for the pets view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "PetVisualizerView"
    property real petHeight: 28
    property bool playing: false
}
