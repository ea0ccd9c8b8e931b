import QtQuick
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.Pokemon

// The buddy page: choose the island buddy with the journey's picker, or spend time with it
// (its scene, name, hearts and rank, pet and feed, the nickname, the buddy gift, the
// milestones card and the hint).
Column {
    id: pane

    property var journey

    readonly property journeyBuddyInfo info: (buddyModel.revision, Loc.language, buddyModel.view())
    readonly property bool choosing: info.choosing
    readonly property bool reduceMotion: pane.journey ? pane.journey.reduceMotion : false

    spacing: 10

    PokemonJourneyBuddyModel {
        id: buddyModel
        journey: pane.journey
    }

    // --- Choosing ----------------------------------------------------------------------
    Text {
        objectName: "buddyChooseTitle"
        visible: pane.choosing
        text: pane.info.chooseTitle
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "white"
    }
    PokemonJourneyPicker {
        objectName: "buddyPicker"
        visible: pane.choosing
        width: pane.width
        journey: pane.journey
        onPicked: (pokemon) => buddyModel.choose(pokemon)
    }

    // --- The buddy ---------------------------------------------------------------------
    Row {
        visible: !pane.choosing
        width: pane.width
        spacing: 16

        Item {
            id: scene
            objectName: "buddyScene"
            width: 108
            height: 98
            clip: true
            anchors.verticalCenter: parent.verticalCenter

            PokemonHabitatArt {
                anchors.fill: parent
                opacity: 0.45
                habitat: pane.info.habitat
                primaryType: pane.info.primaryType
            }
            Icon {
                x: scene.width / 2 - 38 - width / 2
                y: scene.height / 2 + 32 - height / 2
                name: pane.info.decoration
                size: 12
                color: Qt.rgba(1, 0.8, 0, 0.8)
            }
            PokemonRarityBackground {
                anchors.fill: parent
                radius: 12
                rarity: pane.info.rarity
                seed: pane.info.seed
                reduceMotion: pane.reduceMotion
            }
            PokemonSprite {
                id: sprite
                objectName: "buddySprite"
                anchors.centerIn: parent
                width: 78
                height: 78
                store: pane.journey ? pane.journey.store : null
                speciesID: pane.info.speciesID
                shiny: pane.info.shiny
                animated: true
                useMega: true
                reduceMotion: pane.reduceMotion
                // The happy bump after petting or feeding: springs up, eases back.
                states: State {
                    name: "bump"
                    when: pane.info.bump
                    PropertyChanges {
                        target: sprite
                        scale: 1.12
                        anchors.verticalCenterOffset: -4
                    }
                }
                transitions: [
                    Transition {
                        to: "bump"
                        enabled: !pane.reduceMotion
                        SpringAnimation {
                            properties: "scale,anchors.verticalCenterOffset"
                            spring: 5
                            damping: 0.35
                        }
                    },
                    Transition {
                        from: "bump"
                        enabled: !pane.reduceMotion
                        NumberAnimation {
                            properties: "scale,anchors.verticalCenterOffset"
                            duration: 300
                            easing.type: Easing.OutQuad
                        }
                    }
                ]
            }
            Icon {
                objectName: "buddyReaction"
                visible: pane.info.reaction
                x: scene.width / 2 + 33 - width / 2
                y: scene.height / 2 - 30 - height / 2
                name: pane.info.rankIcon
                size: 20
                color: "#ff2d55"
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - scene.width - parent.spacing
            spacing: 7
            Text {
                objectName: "buddyName"
                width: parent.width
                elide: Text.ElideRight
                text: pane.info.name
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                objectName: "buddyHearts"
                text: pane.info.hearts
                font.pixelSize: 10
                color: "#ff2d55"
            }
            Text {
                objectName: "buddyRank"
                text: pane.info.rankTitle
                font.pixelSize: 9
                color: PokemonIslandStyle.secondary
            }
            Flow {
                width: parent.width
                spacing: 6
                PokemonSmallButton {
                    objectName: "buddyChange"
                    text: pane.info.changeTitle
                    store: pane.journey ? pane.journey.store : null
                    onClicked: buddyModel.changeBuddy()
                }
                PokemonSmallButton {
                    objectName: "buddyPet"
                    text: pane.info.petTitle
                    enabled: pane.info.petEnabled
                    store: pane.journey ? pane.journey.store : null
                    onClicked: buddyModel.pet()
                }
                PokemonSmallButton {
                    objectName: "buddyFeed"
                    text: pane.info.feedTitle
                    enabled: pane.info.feedEnabled
                    store: pane.journey ? pane.journey.store : null
                    onClicked: buddyModel.feed()
                }
            }
        }
    }

    Row {
        visible: !pane.choosing
        width: pane.width
        spacing: 8
        Rectangle {
            width: parent.width - saveButton.width - parent.spacing
            height: field.implicitHeight + 16
            anchors.verticalCenter: parent.verticalCenter
            radius: 7
            color: PokemonIslandStyle.surface
            TextInput {
                id: field
                objectName: "buddyNickname"
                x: 8
                width: parent.width - 16
                anchors.verticalCenter: parent.verticalCenter
                clip: true
                font.pixelSize: 11
                color: "white"
                selectByMouse: true
                text: pane.journey ? pane.journey.nickname : ""
                onTextEdited: if (pane.journey) pane.journey.nickname = text
            }
            Text {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: field.text.length === 0
                text: pane.info.nicknamePlaceholder
                font.pixelSize: 11
                color: PokemonIslandStyle.secondary
            }
        }
        PokemonSmallButton {
            id: saveButton
            objectName: "buddySaveName"
            anchors.verticalCenter: parent.verticalCenter
            text: pane.info.saveTitle
            store: pane.journey ? pane.journey.store : null
            onClicked: buddyModel.saveName()
        }
    }

    Rectangle {
        visible: !pane.choosing
        width: pane.width
        height: giftRow.implicitHeight + 20
        radius: 9
        color: PokemonIslandStyle.surface
        Row {
            id: giftRow
            x: 10
            width: parent.width - 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Icon {
                id: giftIcon
                anchors.verticalCenter: parent.verticalCenter
                name: "gift.fill"
                size: 14
                color: "#ff2d55"
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: giftRow.width - giftIcon.width - claimButton.width - 2 * giftRow.spacing
                spacing: 3
                Text {
                    text: pane.info.giftTitle
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: "white"
                }
                Text {
                    objectName: "buddyGiftCountdown"
                    visible: text.length > 0
                    text: pane.info.giftCountdown
                    font.pixelSize: 9
                    color: "white"
                }
            }
            PokemonSmallButton {
                id: claimButton
                objectName: "buddyClaim"
                anchors.verticalCenter: parent.verticalCenter
                text: pane.info.claimTitle
                enabled: pane.info.claimEnabled
                store: pane.journey ? pane.journey.store : null
                onClicked: buddyModel.claimGift()
            }
        }
    }

    PokemonBuddyMilestonesView {
        objectName: "buddyMilestones"
        visible: !pane.choosing
        width: pane.width
        store: pane.journey ? pane.journey.store : null
        pokemon: pane.info.buddy
    }

    PokemonJourneyNote {
        visible: !pane.choosing
        width: pane.width
        text: pane.info.hint
    }
}
