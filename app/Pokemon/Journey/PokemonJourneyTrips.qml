import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The trips page: the fork chooser on top; then, with no trip under way, the destination
// grid, the hint and the party picker (the depart button is the screen's party bar);
// with a trip under way, its party, region, progress, countdown and claim.
Item {
    id: pane

    property var journey

    PokemonJourneyTripsModel {
        id: tripsModel
        journey: pane.journey
    }
    // Read through an untyped reference, so that the read of `revision` (which ties each
    // binding to the model's changes) is kept as written.
    readonly property var live: tripsModel
    readonly property journeyTripPlan plan: { pane.live.revision; return pane.live.planning() }
    readonly property journeyTripInfo trip: { pane.live.revision; return pane.live.trip() }
    readonly property bool running: plan.running
    readonly property var store: pane.journey ? pane.journey.store : null

    implicitWidth: 360
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 10

        PokemonTripChoiceView {
            width: parent.width
            store: pane.store
        }

        // --- Planning ---
        Grid {
            objectName: "destinationGrid"
            visible: !pane.running
            width: parent.width
            columns: 2
            columnSpacing: 8
            rowSpacing: 6
            Repeater {
                model: pane.plan.destinations
                delegate: Item {
                    id: destination
                    required property journeyDestination modelData
                    objectName: "destination" + modelData.biome
                    signal clicked()
                    onClicked: tripsModel.chooseDestination(modelData.biome)
                    width: (parent.width - 8) / 2
                    height: cellRow.implicitHeight + 20
                    Rectangle {
                        anchors.fill: parent
                        radius: 9
                        color: destination.modelData.chosen
                               ? Qt.rgba(destination.modelData.color.r,
                                         destination.modelData.color.g,
                                         destination.modelData.color.b, 0.13)
                               : PokemonIslandStyle.surface
                        border.width: 1
                        border.color: destination.modelData.chosen
                                      ? Qt.rgba(destination.modelData.color.r,
                                                destination.modelData.color.g,
                                                destination.modelData.color.b, 0.5)
                                      : "transparent"
                    }
                    Item {
                        id: cellRow
                        x: 10
                        y: 10
                        width: parent.width - 20
                        implicitHeight: Math.max(glyph.implicitHeight, names.implicitHeight,
                                                 hours.implicitHeight)
                        height: implicitHeight
                        Icon {
                            id: glyph
                            anchors.verticalCenter: parent.verticalCenter
                            name: destination.modelData.symbol
                            size: 13
                            color: destination.modelData.color
                        }
                        Column {
                            id: names
                            anchors.left: glyph.right
                            anchors.leftMargin: 8
                            anchors.right: hours.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 3
                            // Lines as tall as the interface font's in every script.
                            Text {
                                id: destinationTitle
                                width: parent.width
                                text: destination.modelData.title
                                font.pixelSize: 11
                                font.weight: Font.Medium
                                color: "white"
                                elide: Text.ElideRight
                                lineHeightMode: Text.FixedHeight
                                lineHeight: titleMetrics.lineSpacing
                                FontMetrics {
                                    id: titleMetrics
                                    font: destinationTitle.font
                                }
                            }
                            Text {
                                id: destinationTypes
                                width: parent.width
                                text: destination.modelData.types
                                font.pixelSize: 8
                                color: PokemonIslandStyle.secondary
                                wrapMode: Text.Wrap
                                lineHeightMode: Text.FixedHeight
                                lineHeight: typesMetrics.lineSpacing
                                FontMetrics {
                                    id: typesMetrics
                                    font: destinationTypes.font
                                }
                            }
                        }
                        Text {
                            id: hours
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: destination.modelData.hours
                            font.pixelSize: 10
                            color: "white"
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: destination.clicked()
                    }
                }
            }
        }
        PokemonJourneyNote {
            visible: !pane.running
            width: parent.width
            text: pane.plan.hint
        }
        PokemonJourneyPicker {
            objectName: "tripPicker"
            visible: !pane.running
            width: parent.width
            journey: pane.journey
            onPicked: (pokemon) => tripsModel.toggle(pokemon)
        }

        // --- Running ---
        Item {
            objectName: "tripHeader"
            visible: pane.running
            width: parent.width
            height: Math.max(48, place.implicitHeight)
            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Repeater {
                    model: pane.trip.party
                    delegate: PokemonSprite {
                        required property journeyIdentity modelData
                        width: 48
                        height: 48
                        store: pane.store
                        speciesID: modelData.speciesID
                        shiny: modelData.shiny
                        animated: true
                        silhouette: false
                        useMega: true
                        reduceMotion: pane.journey ? pane.journey.reduceMotion : false
                    }
                }
            }
            Column {
                id: place
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                Row {
                    anchors.right: parent.right
                    spacing: 5
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: pane.trip.symbol
                        size: 13
                        color: "white"
                    }
                    Text {
                        objectName: "tripRegion"
                        text: pane.trip.title
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: "white"
                    }
                }
                Text {
                    anchors.right: parent.right
                    text: pane.trip.bonus
                    font.pixelSize: 9
                    color: pane.trip.color
                }
            }
        }
        PokemonProgressTrack {
            visible: pane.running
            width: parent.width
            height: 4
            fraction: pane.trip.fraction
        }
        Item {
            visible: pane.running
            width: parent.width
            height: claimButton.implicitHeight
            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                Text {
                    objectName: "tripStatus"
                    text: pane.trip.status
                    font.pixelSize: 11
                    color: "white"
                }
                Text {
                    objectName: "tripCountdown"
                    visible: !pane.trip.back
                    text: pane.trip.countdown
                    font.pixelSize: 11
                    font.family: "monospace"
                    color: "white"
                }
            }
            PokemonSmallButton {
                id: claimButton
                objectName: "tripClaim"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                store: pane.store
                prominent: true
                enabled: pane.trip.claimEnabled
                text: pane.trip.claim
                onClicked: tripsModel.claim()
            }
        }
        PokemonJourneyNote {
            objectName: "tripNote"
            visible: pane.running
            width: parent.width
            text: pane.trip.note
        }
    }
}
