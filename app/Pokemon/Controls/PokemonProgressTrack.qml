import QtQuick
import Nimbrel.Pokemon

// A 4-point bar: a capsule track with the accent share of the width from the leading edge.
Item {
    id: track

    property real fraction: 0

    implicitHeight: 4

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: PokemonIslandStyle.border
    }
    Rectangle {
        objectName: "trackFill"
        width: parent.width * PokemonIslandStyle.trackFill(track.fraction)
        height: parent.height
        radius: height / 2
        color: PokemonIslandStyle.accent
        visible: width > 0
    }
}
