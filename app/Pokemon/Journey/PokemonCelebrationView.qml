import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// A Pokémon just hatched or evolved: the title, the card on which it appears with a springy
// zoom, its name and Continue.
Item {
    id: view
    objectName: "celebrationView"

    property var store: null
    readonly property alias model: celebration

    PokemonCelebrationModel {
        id: celebration
        store: view.store
    }

    readonly property var live: celebration
    readonly property celebrationInfo card: { view.live.revision; return view.live.view() }
    readonly property bool revealed: celebration.revealed

    implicitWidth: 240
    implicitHeight: content.implicitHeight

    Component.onCompleted: celebration.appear()

    Column {
        id: content
        anchors.centerIn: parent
        spacing: 12

        Text {
            objectName: "celebrationTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.card.title
            color: "white"
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }

        Item {
            objectName: "celebrationCard"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 208
            height: 155

            PokemonRarityBackground {
                anchors.fill: parent
                radius: 18
                rarity: view.card.rarity
                seed: view.card.seed
                reduceMotion: celebration.reduceMotion
            }
            PokemonSprite {
                id: sprite
                objectName: "celebrationSprite"
                anchors.centerIn: parent
                width: 116
                height: 116
                store: view.store
                speciesID: view.card.speciesID
                shiny: view.card.shiny
                animated: true
                silhouette: false
                useMega: true
                reduceMotion: celebration.reduceMotion
                scale: view.revealed ? 1 : 0.2
                opacity: view.revealed ? 1 : 0
                Behavior on scale {
                    enabled: celebration.animated
                    NumberAnimation {
                        duration: celebration.revealDuration
                        easing.type: Easing.OutBack
                        easing.overshoot: 1.2
                    }
                }
                Behavior on opacity {
                    enabled: celebration.animated
                    NumberAnimation { duration: celebration.revealDuration / 2 }
                }
            }
            // Before the reveal: the egg it hatched from, or sparkles for an evolution.
            Item {
                objectName: "celebrationCover"
                anchors.fill: parent
                visible: opacity > 0
                opacity: view.revealed ? 0 : 1
                Behavior on opacity {
                    enabled: celebration.animated
                    NumberAnimation { duration: celebration.revealDuration / 2 }
                }
                PokemonEggArt {
                    objectName: "celebrationEgg"
                    anchors.centerIn: parent
                    visible: view.card.fromEgg
                    width: 50
                    height: 65
                    ready: false
                    reduceMotion: celebration.reduceMotion
                }
                Icon {
                    objectName: "celebrationSparkles"
                    anchors.centerIn: parent
                    visible: !view.card.fromEgg
                    name: "sparkles"
                    size: 42
                    color: "white"
                }
            }
        }

        Text {
            objectName: "celebrationName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.card.name
            color: "white"
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }

        PokemonSmallButton {
            objectName: "celebrationContinue"
            anchors.horizontalCenter: parent.horizontalCenter
            store: view.store
            prominent: true
            text: view.card.continueTitle
            onClicked: celebration.finish()
        }
    }
}
