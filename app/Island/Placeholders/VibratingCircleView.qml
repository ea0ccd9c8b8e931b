import QtQuick

// Stands in for the music view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "VibratingCircleView"
    property bool playing: false
    property var colors: []
}
