import QtQuick
import Nimbrel.Pokemon

// The journey screen's review sheet: every page on the island's black with its caption, and
// the celebration of a newly hatched Pokémon after its reveal.
Rectangle {
    id: sheet

    // The pages shown (journeySheetCell values).
    property var cells: []
    property var celebrationStore: null

    implicitWidth: grid.implicitWidth + 48
    implicitHeight: grid.implicitHeight + 48
    color: "#202024"

    Grid {
        id: grid
        x: 24
        y: 24
        columns: 4
        spacing: 24
        Repeater {
            model: sheet.cells
            delegate: Column {
                required property journeySheetCell modelData
                spacing: 6
                Text {
                    text: modelData.caption
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                Rectangle {
                    width: 600
                    height: 460
                    radius: 20
                    color: "black"
                    PokemonJourneyView {
                        anchors.fill: parent
                        anchors.margins: 12
                        store: modelData.store
                        navigation: modelData.navigation
                    }
                }
            }
        }
        Column {
            spacing: 6
            Text {
                text: "Celebration · hatched shiny"
                color: "white"
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            Rectangle {
                width: 600
                height: 460
                radius: 20
                color: "black"
                PokemonCelebrationView {
                    anchors.fill: parent
                    anchors.margins: 12
                    store: sheet.celebrationStore
                    // The still picture: the Pokémon already revealed.
                    model.reduceMotion: true
                }
            }
        }
    }
}
