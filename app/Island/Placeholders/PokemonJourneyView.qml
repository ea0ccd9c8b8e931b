import QtQuick

// Stands in for the game view of this name until it is built: a plain labelled box taking
// the same inputs.
Item {
    property var store
    // The journey page is the navigation's journeyPage, read and written there.
    property var navigation

    implicitWidth: 200
    implicitHeight: 120

    PlaceholderBox {
        anchors.centerIn: parent
        label: "PokemonJourneyView"
    }
}
