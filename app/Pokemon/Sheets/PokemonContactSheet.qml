import QtQuick
import Nimbrel.Pokemon

// The review sheet of the collection's detail views: a detail sheet, the ball bag and a
// share card, each in an island-sized panel.
Rectangle {
    id: sheet

    property var store: null

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 32
    color: "black"

    Row {
        id: row
        x: 16
        y: 16
        spacing: 24
        PokemonDetailView {
            width: 520
            height: 900
            store: sheet.store
            pokemon: ({ speciesID: 1, shiny: false })
        }
        PokemonBallBagView {
            width: 520
            height: 900
            store: sheet.store
        }
        Item {
            width: 520
            height: 900
            PokemonDetailModel {
                id: card
                store: sheet.store
                pokemon: ({ speciesID: 1, shiny: true })
                Component.onCompleted: openShare()
            }
            PokemonShareImage {
                anchors.fill: parent
                model: card
            }
        }
    }
}
