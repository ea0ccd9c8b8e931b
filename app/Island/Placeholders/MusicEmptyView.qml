import QtQuick

// Stands in for the music view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "MusicEmptyView"
    property var music
    property var settings
    property bool compact: false
}
