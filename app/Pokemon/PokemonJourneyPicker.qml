import QtQuick
import Nimbrel.Pokemon

// Not drawn yet: a labelled box taking the same inputs.
Item {
    property var journey
    // Sent with the tapped variant ({speciesID, shiny, key}).
    signal picked(var pokemon)
    implicitWidth: 200
    implicitHeight: 40

    Text {
        anchors.centerIn: parent
        text: "picker"
        color: PokemonIslandStyle.secondary
        font.pixelSize: 10
    }
}
