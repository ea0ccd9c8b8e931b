import QtQuick
import Nimbrel.Localization
import Nimbrel.Pokemon

// The eggs page: the incubator's header and hint, and one card per egg of the bag with its
// progress and its button (incubate, incubating, or hatch once ready).
Column {
    id: pane

    property var journey

    readonly property journeyEggsHeader header: (eggsModel.revision, Loc.language, eggsModel.header())
    readonly property var cards: (eggsModel.revision, Loc.language, eggsModel.eggs())

    spacing: 10

    PokemonJourneyEggsModel {
        id: eggsModel
        journey: pane.journey
    }

    Column {
        spacing: 4
        Text {
            objectName: "eggsTitle"
            text: pane.header.title
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "white"
        }
        Text {
            objectName: "eggsHatched"
            text: pane.header.hatched
            font.pixelSize: 9
            color: PokemonIslandStyle.secondary
        }
    }

    PokemonJourneyNote {
        width: pane.width
        text: pane.header.hint
    }

    PokemonJourneyNote {
        objectName: "eggsEmpty"
        width: pane.width
        visible: pane.header.empty
        text: pane.header.emptyText
    }

    Repeater {
        model: pane.cards
        delegate: Rectangle {
            id: card
            required property journeyEggCard modelData
            objectName: "eggCard"
            width: pane.width
            height: row.implicitHeight + 24
            radius: 11
            color: PokemonIslandStyle.surface

            Row {
                id: row
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 24
                spacing: 14

                PokemonEggArt {
                    objectName: "eggArt"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 43
                    height: 53
                    ready: card.modelData.ready
                    reduceMotion: pane.journey ? pane.journey.reduceMotion : false
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.width - 43 - button.width - 3 * row.spacing
                    spacing: 7
                    Text {
                        text: card.modelData.title
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: "white"
                    }
                    PokemonProgressTrack {
                        width: parent.width
                        fraction: card.modelData.fraction
                    }
                    Text {
                        objectName: "eggCaption"
                        text: card.modelData.caption
                        font.pixelSize: 9
                        color: PokemonIslandStyle.secondary
                    }
                }
                PokemonSmallButton {
                    id: button
                    objectName: "eggButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.modelData.buttonTitle
                    prominent: card.modelData.prominent
                    enabled: card.modelData.enabled
                    store: pane.journey ? pane.journey.store : null
                    onClicked: eggsModel.press(card.modelData.id)
                }
            }
        }
    }
}
