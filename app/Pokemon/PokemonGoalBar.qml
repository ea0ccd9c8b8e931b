import QtQuick
import Nimbrel.Pokemon

// Not drawn yet: a labelled box taking the same inputs.
Item {
    property var store
    implicitWidth: 200
    implicitHeight: 40

    Text {
        anchors.centerIn: parent
        text: "PokemonGoalBar"
        color: PokemonIslandStyle.secondary
        font.pixelSize: 10
    }
}
