import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The journey's research page: the goal tasks, then the legend trails and the long-term
// research journal in two groups that start collapsed.
Item {
    id: pane

    // The journey screen's shared state (PokemonJourneyModel).
    property var journey
    // The groups' open state is plain view state: a new screen starts with both closed.
    property bool legendsExpanded: false
    property bool researchExpanded: false
    readonly property researchJournal info: research.journal

    implicitWidth: 300
    implicitHeight: column.implicitHeight

    PokemonJourneyResearchModel {
        id: research
        journey: pane.journey
    }

    Column {
        id: column
        width: pane.width
        spacing: 12

        PokemonGoalTasksView {
            width: parent.width
            journey: pane.journey
        }

        PokemonDisclosureHeader {
            objectName: "legendGroup"
            width: parent.width
            text: pane.info.legendGroup
            expanded: pane.legendsExpanded
            onToggled: pane.legendsExpanded = !pane.legendsExpanded
        }
        PokemonLegendGoalsView {
            objectName: "legendGoals"
            width: parent.width
            visible: pane.legendsExpanded
            journey: pane.journey
        }

        PokemonDisclosureHeader {
            objectName: "researchGroup"
            width: parent.width
            text: pane.info.researchGroup
            expanded: pane.researchExpanded
            onToggled: pane.researchExpanded = !pane.researchExpanded
        }

        // The journal of the current research round.
        Column {
            objectName: "researchJournal"
            width: parent.width
            visible: pane.researchExpanded
            spacing: 8

            Item {
                width: parent.width
                height: Math.max(roundTitle.implicitHeight, stampCount.implicitHeight)
                Text {
                    id: roundTitle
                    objectName: "researchRound"
                    anchors.left: parent.left
                    anchors.right: stampCount.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: pane.info.title
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    color: "white"
                }
                Text {
                    id: stampCount
                    objectName: "researchStamps"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: pane.info.stamps
                    font.pixelSize: 10
                    color: PokemonIslandStyle.accent
                }
            }

            PokemonJourneyNote {
                width: parent.width
                text: pane.info.hint
            }

            PokemonSmallButton {
                objectName: "specialEncounterButton"
                visible: pane.info.showSpecial
                prominent: true
                store: pane.journey.store
                text: pane.info.specialTitle
                enabled: pane.info.specialEnabled
                onClicked: research.beginSpecialEncounter()
            }

            Repeater {
                model: pane.info.cards
                delegate: Rectangle {
                    id: card
                    required property researchCardRow modelData
                    objectName: "researchCard"
                    width: parent.width
                    height: cardRow.implicitHeight + 20
                    radius: 9
                    color: PokemonIslandStyle.surface

                    Row {
                        id: cardRow
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 20
                        spacing: 10

                        Icon {
                            objectName: "researchSymbol"
                            anchors.verticalCenter: parent.verticalCenter
                            name: card.modelData.symbol
                            size: 14
                            color: card.modelData.symbolColor
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: cardRow.width - 14 - 30 - claim.width - 3 * cardRow.spacing
                            spacing: 5
                            Text {
                                width: parent.width
                                text: card.modelData.title
                                font.pixelSize: 11
                                elide: Text.ElideRight
                                color: "white"
                            }
                            PokemonProgressTrack {
                                width: parent.width
                                fraction: card.modelData.fraction
                            }
                        }
                        Text {
                            objectName: "researchCount"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 30
                            horizontalAlignment: Text.AlignHCenter
                            text: card.modelData.count
                            font.pixelSize: 9
                            font.family: "monospace"
                            color: "white"
                        }
                        PokemonSmallButton {
                            id: claim
                            objectName: "researchClaim"
                            anchors.verticalCenter: parent.verticalCenter
                            store: pane.journey.store
                            text: card.modelData.button
                            enabled: card.modelData.claimEnabled
                            onClicked: research.claim(card.modelData.kind)
                        }
                    }
                }
            }

            PokemonSmallButton {
                objectName: "finishResearchButton"
                prominent: true
                store: pane.journey.store
                text: pane.info.finishTitle
                enabled: pane.info.finishEnabled
                onClicked: research.finishRound()
            }
        }
    }
}
