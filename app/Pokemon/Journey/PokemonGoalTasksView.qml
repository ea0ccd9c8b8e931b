import QtQuick
import Nimbrel.Pokemon

// The player's goal tasks: a row per task with its title (a shortcut to where it advances),
// its progress and its claim button; a fresh set once every task is claimed.
Column {
    id: view

    // The journey screen's shared state (PokemonJourneyModel).
    property var journey
    readonly property goalTasks info: goals.tasks

    spacing: 8

    PokemonJourneyGoalsModel {
        id: goals
        journey: view.journey
    }

    Text {
        objectName: "goalHeading"
        text: view.info.heading
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: "white"
    }
    Text {
        width: view.width
        text: view.info.note
        font.pixelSize: 9
        wrapMode: Text.Wrap
        color: PokemonIslandStyle.secondary
    }

    Repeater {
        model: view.info.rows
        delegate: Rectangle {
            id: row
            required property goalTaskRow modelData
            objectName: "goalTask"
            width: view.width
            height: content.implicitHeight + 18
            radius: 8
            color: PokemonIslandStyle.surface

            Item {
                id: content
                x: 9
                width: parent.width - 18
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: Math.max(left.implicitHeight, claim.implicitHeight)

                Column {
                    id: left
                    anchors.left: parent.left
                    anchors.right: count.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    Text {
                        objectName: "goalTitle"
                        width: parent.width
                        text: row.modelData.title
                        font.pixelSize: 10
                        elide: Text.ElideRight
                        color: "white"
                        enabled: row.modelData.titleEnabled
                        MouseArea {
                            objectName: "goalTitleArea"
                            anchors.fill: parent
                            enabled: parent.enabled
                            onClicked: goals.pressTitle(row.modelData.kind)
                        }
                    }
                    PokemonProgressTrack {
                        width: parent.width
                        height: 3
                        fraction: row.modelData.fraction
                    }
                }
                Text {
                    id: count
                    objectName: "goalCount"
                    anchors.right: claim.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.count
                    font.pixelSize: 9
                    color: "white"
                }
                PokemonSmallButton {
                    id: claim
                    objectName: "goalClaim"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    store: view.journey.store
                    text: row.modelData.button
                    prominent: row.modelData.claimProminent
                    enabled: row.modelData.claimEnabled
                    onClicked: goals.claim(row.modelData.kind)
                }
            }
        }
    }

    PokemonSmallButton {
        objectName: "newTasksButton"
        visible: view.info.showNewTasks
        prominent: true
        store: view.journey.store
        text: view.info.newTasksTitle
        onClicked: goals.requestNewTasks()
    }
}
