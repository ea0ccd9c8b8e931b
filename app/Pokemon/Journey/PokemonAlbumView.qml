import QtQuick
import QtQuick.Controls
import Nimbrel.Platform
import Nimbrel.Pokemon

// The albums page of the journey: the collapsible today journal, then one card per album in
// the order of what the player can do next; one card is open at a time.
Flickable {
    id: page

    property var store: null
    readonly property alias model: albumModel
    // Reading the revision in the condition keeps it a dependency of the compiled binding.
    readonly property var cards: albumModel.revision >= 0 ? albumModel.albums() : []

    implicitWidth: 300
    implicitHeight: stack.implicitHeight + 4
    contentHeight: stack.implicitHeight + 4
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    PokemonAlbumModel {
        id: albumModel
        store: page.store
    }
    // Shown again: the tracked album's card (or the first one) opens again.
    onVisibleChanged: if (visible) albumModel.appear()

    Column {
        id: stack
        x: 2
        y: 2
        width: page.width - 4
        spacing: 8

        // Today's journal, folded until the player opens it.
        Rectangle {
            objectName: "todaySection"
            width: parent.width
            height: todayColumn.implicitHeight + 18
            radius: 10
            color: PokemonIslandStyle.surface

            Column {
                id: todayColumn
                x: 9
                y: 9
                width: parent.width - 18
                spacing: 6

                Item {
                    objectName: "todayToggle"
                    width: parent.width
                    height: todayLabel.implicitHeight + 2
                    Icon {
                        id: todayChevron
                        anchors.verticalCenter: parent.verticalCenter
                        name: albumModel.todayOpen ? "chevron.down" : "chevron.right"
                        size: 9
                        color: "white"
                    }
                    Text {
                        id: todayLabel
                        anchors.left: todayChevron.right
                        anchors.leftMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        text: albumModel.revision >= 0 ? albumModel.todayTitle() : ""
                        font.pixelSize: 11
                        color: "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: albumModel.todayOpen = !albumModel.todayOpen
                    }
                }
                Loader {
                    width: parent.width
                    active: albumModel.todayOpen
                    visible: active
                    sourceComponent: PokemonTodayView { store: page.store; exporting: false }
                }
            }
        }

        Repeater {
            model: page.cards
            delegate: Rectangle {
                id: cardItem
                required property albumHeader modelData
                // A closed card reads the defaults (album -1).
                readonly property albumCard detail:
                    albumModel.card(albumModel.revision >= 0 && modelData.open ? modelData.album : -1)
                objectName: "albumCard" + modelData.album
                width: stack.width
                height: cardColumn.implicitHeight + 20
                radius: 10
                color: PokemonIslandStyle.surface

                Column {
                    id: cardColumn
                    x: 10
                    y: 10
                    width: parent.width - 20
                    spacing: 8

                    // Header: the whole row opens or closes the card.
                    Item {
                        objectName: "albumHeader"
                        width: parent.width
                        height: Math.max(titleText.implicitHeight, 16)
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: cardItem.modelData.symbol
                                size: 12
                                color: PokemonIslandStyle.accent
                            }
                            Text {
                                id: titleText
                                anchors.verticalCenter: parent.verticalCenter
                                text: cardItem.modelData.title
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: "white"
                            }
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: cardItem.modelData.tracked
                                name: "scope"
                                size: 10
                                color: "white"
                            }
                        }
                        Row {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Text {
                                objectName: "albumCount"
                                anchors.verticalCenter: parent.verticalCenter
                                text: cardItem.modelData.count
                                font.pixelSize: 10
                                color: "white"
                            }
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: cardItem.modelData.open ? "chevron.up" : "chevron.down"
                                size: 9
                                color: "white"
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: albumModel.toggleCard(cardItem.modelData.album)
                        }
                    }

                    PokemonProgressTrack {
                        width: parent.width
                        height: 3
                        fraction: cardItem.modelData.fraction
                    }

                    Loader {
                        width: parent.width
                        active: cardItem.modelData.open
                        visible: active
                        sourceComponent: openPart
                    }
                }

                Component {
                    id: openPart
                    Column {
                        spacing: 8

                        // Species grid: six columns, owned in colour, missing as silhouettes.
                        Grid {
                            id: grid
                            objectName: "albumGrid"
                            width: parent.width
                            columns: 6
                            columnSpacing: 8
                            rowSpacing: 5
                            readonly property real cellWidth: Math.max(10, (width - 5 * columnSpacing) / 6)
                            Repeater {
                                model: cardItem.detail.cells
                                delegate: Rectangle {
                                    id: cell
                                    required property albumCell modelData
                                    objectName: "albumCell" + modelData.speciesID
                                    width: grid.cellWidth
                                    height: cellColumn.implicitHeight + 6
                                    radius: 6
                                    color: modelData.selected ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
                                    Column {
                                        id: cellColumn
                                        x: 3
                                        y: 3
                                        width: parent.width - 6
                                        spacing: 3
                                        PokemonSprite {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            width: 34
                                            height: 34
                                            store: page.store
                                            speciesID: cell.modelData.speciesID
                                            silhouette: !cell.modelData.owned
                                        }
                                        Text {
                                            width: parent.width
                                            horizontalAlignment: Text.AlignHCenter
                                            text: cell.modelData.name
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            font.pixelSize: 9
                                            color: "white"
                                        }
                                        Text {
                                            objectName: "albumMark"
                                            width: parent.width
                                            horizontalAlignment: Text.AlignHCenter
                                            text: cell.modelData.mark
                                            font.pixelSize: 9
                                            color: "white"
                                        }
                                    }
                                    MouseArea {
                                        id: cellArea
                                        anchors.fill: parent
                                        hoverEnabled: true
                                        onClicked: albumModel.toggleHint(cell.modelData.speciesID)
                                    }
                                    IslandToolTip {
                                        visible: cellArea.containsMouse
                                        text: cardItem.detail.help
                                    }
                                }
                            }
                        }

                        // The tapped species' hint.
                        Rectangle {
                            id: hintBox
                            objectName: "speciesHint"
                            readonly property albumHint hint: cardItem.detail.hint
                            visible: hint.shown
                            width: parent.width
                            height: visible ? hintColumn.implicitHeight + 16 : 0
                            radius: 6
                            color: Qt.rgba(1, 1, 1, 0.04)
                            Column {
                                id: hintColumn
                                x: 8
                                y: 8
                                width: parent.width - 16
                                spacing: 5
                                Flow {
                                    width: parent.width
                                    spacing: 6
                                    Text {
                                        objectName: "hintText"
                                        width: hintBox.hint.locked ? parent.width : implicitWidth
                                        height: Math.max(implicitHeight, 20)
                                        verticalAlignment: Text.AlignVCenter
                                        text: hintBox.hint.text
                                        wrapMode: Text.Wrap
                                        font.pixelSize: 9
                                        color: PokemonIslandStyle.secondary
                                    }
                                    Repeater {
                                        model: hintBox.hint.terrains
                                        delegate: PokemonSmallButton {
                                            required property albumHintTerrain modelData
                                            objectName: "hintTerrain" + modelData.terrain
                                            store: page.store
                                            text: modelData.title
                                            onClicked: albumModel.selectHintTerrain(modelData.terrain)
                                        }
                                    }
                                }
                                PokemonJourneyNote {
                                    objectName: "hintEvolution"
                                    width: parent.width
                                    visible: text !== ""
                                    text: hintBox.hint.evolution
                                }
                            }
                        }

                        // The reward with its preview picture.
                        Row {
                            width: parent.width
                            spacing: 9
                            Item {
                                width: 44
                                height: 32
                                anchors.verticalCenter: parent.verticalCenter
                                Rectangle {
                                    id: previewMask
                                    anchors.fill: parent
                                    radius: 6
                                    color: "transparent"
                                    clip: true
                                    PokemonHabitatArt {
                                        anchors.fill: parent
                                        habitat: cardItem.detail.reward.habitat
                                        primaryType: cardItem.detail.reward.primaryType
                                    }
                                }
                                // The reward's symbol on a dark disc: it reads on any picture.
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 20
                                    height: 20
                                    radius: 10
                                    color: Qt.rgba(0, 0, 0, 0.6)
                                }
                                Icon {
                                    anchors.centerIn: parent
                                    name: cardItem.detail.reward.symbol
                                    size: 12
                                    color: "#ffd60a"
                                }
                            }
                            Text {
                                objectName: "rewardTitle"
                                width: parent.width - 44 - 9
                                anchors.verticalCenter: parent.verticalCenter
                                text: cardItem.detail.reward.title
                                wrapMode: Text.Wrap
                                font.pixelSize: 9
                                color: PokemonIslandStyle.secondary
                            }
                        }

                        // Track, hunt, and claim or use.
                        Item {
                            id: actionRow
                            readonly property albumActions actions: cardItem.detail.actions
                            width: parent.width
                            height: Math.max(leftButtons.implicitHeight, rightButtons.implicitHeight)
                            Row {
                                id: leftButtons
                                spacing: 7
                                PokemonSmallButton {
                                    objectName: "trackButton"
                                    visible: actionRow.actions.showTrack
                                    store: page.store
                                    text: actionRow.actions.trackText
                                    prominent: actionRow.actions.trackProminent
                                    onClicked: albumModel.track(cardItem.modelData.album)
                                }
                                PokemonSmallButton {
                                    objectName: "huntButton"
                                    visible: actionRow.actions.showHunt
                                    store: page.store
                                    text: actionRow.actions.huntText
                                    onClicked: albumModel.hunt(cardItem.modelData.album)
                                }
                            }
                            Row {
                                id: rightButtons
                                anchors.right: parent.right
                                PokemonSmallButton {
                                    objectName: "useButton"
                                    visible: actionRow.actions.claimed
                                    enabled: actionRow.actions.useEnabled
                                    store: page.store
                                    text: actionRow.actions.useText
                                    onClicked: albumModel.useReward(cardItem.modelData.album)
                                }
                                PokemonSmallButton {
                                    objectName: "claimButton"
                                    visible: !actionRow.actions.claimed
                                    enabled: actionRow.actions.claimEnabled
                                    prominent: true
                                    store: page.store
                                    text: actionRow.actions.claimText
                                    onClicked: albumModel.claim(cardItem.modelData.album)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
