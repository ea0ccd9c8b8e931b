import QtQuick
import Nimbrel.Pokemon

// One row per legendary Pokémon: its trail's stage, the button that advances it and, at the
// end, the button that starts the legendary encounter.
Column {
    id: view

    // The journey screen's shared state (PokemonJourneyModel).
    property var journey
    readonly property var rows: goals.legends

    PokemonJourneyGoalsModel {
        id: goals
        journey: view.journey
    }

    Repeater {
        model: view.rows
        delegate: Item {
            id: row
            required property legendGoalRow modelData
            objectName: "legendRow"
            width: view.width
            height: Math.max(sprite.height, texts.implicitHeight) + 16

            PokemonSprite {
                id: sprite
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                store: view.journey.store
                speciesID: row.modelData.speciesID
                shiny: false
                animated: false
                useMega: true
            }
            Column {
                id: texts
                anchors.left: sprite.right
                anchors.leftMargin: 8
                anchors.right: action.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Text {
                    width: parent.width
                    text: row.modelData.name
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    color: "white"
                }
                Text {
                    objectName: "legendStatus"
                    width: parent.width
                    text: row.modelData.status
                    font.pixelSize: 9
                    elide: Text.ElideRight
                    color: PokemonIslandStyle.secondary
                }
            }
            PokemonSmallButton {
                id: action
                objectName: "legendButton"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                store: view.journey.store
                text: row.modelData.button
                enabled: row.modelData.buttonEnabled
                onClicked: goals.pressLegend(row.modelData.speciesID)
            }
        }
    }
}
