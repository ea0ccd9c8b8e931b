import QtQuick

// Stands in for the game view of this name until it is built: a plain labelled box taking
// the same inputs.
Item {
    property var store

    implicitWidth: 200
    implicitHeight: 120

    PlaceholderBox {
        anchors.centerIn: parent
        label: "PokemonCelebrationView"
    }
}
