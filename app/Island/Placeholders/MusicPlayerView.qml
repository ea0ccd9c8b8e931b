import QtQuick

// Stands in for the music view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "MusicPlayerView"
    property var music
    property var settings
    property bool compact: false
    property var artSize: null
    property bool tight: false
    property real titleFontSize: 14
}
