import QtQuick

// Stands in for the music view of this name until that subsystem is built: a plain
// labelled box taking the same inputs.
PlaceholderBox {
    label: "AlbumArtView"
    property var artwork: null
    property bool playing: false
    property string style: "vinyl"
    property real artSize: 24
    property real corner: 5.6
    property real spin: 1
    property string trackTitle
    property string source: "song"
    property string trackKey
    property bool tappable: false
}
