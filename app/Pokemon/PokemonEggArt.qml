import QtQuick
import Nimbrel.Pokemon

// Not drawn yet: a labelled box taking the same inputs.
Item {
    property bool ready: false
    property bool reduceMotion: false
    implicitWidth: 200
    implicitHeight: 40

    Text {
        anchors.centerIn: parent
        text: "egg"
        color: PokemonIslandStyle.secondary
        font.pixelSize: 10
    }
}
