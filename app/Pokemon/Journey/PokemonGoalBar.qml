import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel.Platform
import Nimbrel.Pokemon

// The tracked album above every journey page: its progress, what to do next for it, the
// album lure, the terrain menu and the berries.
Rectangle {
    id: bar

    property var store: null
    readonly property alias model: goalModel

    PokemonGoalBarModel {
        id: goalModel
        store: bar.store
    }

    readonly property var live: goalModel
    readonly property goalBarInfo info: { bar.live.revision; return bar.live.view() }

    implicitWidth: 300
    implicitHeight: rows.implicitHeight + 18
    radius: 10
    color: PokemonIslandStyle.surface

    ColumnLayout {
        id: rows
        anchors.fill: parent
        anchors.margins: 9
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Icon {
                name: "scope"
                size: 11
                color: PokemonIslandStyle.accent
            }
            Text {
                objectName: "goalTitle"
                visible: bar.info.tracked
                text: bar.info.title
                color: "white"
                font.pixelSize: 11
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
                // Whole pixels: a layout rounds a fractional width down, which cuts the last letter.
                Layout.maximumWidth: Math.ceil(implicitWidth)
                Layout.preferredWidth: Math.ceil(implicitWidth)
                Layout.fillWidth: true
            }
            Text {
                objectName: "goalCount"
                visible: bar.info.tracked
                text: bar.info.count
                color: "white"
                font.pixelSize: 10
            }
            Text {
                objectName: "goalPrompt"
                visible: !bar.info.tracked
                text: bar.info.prompt
                color: "white"
                font.pixelSize: 11
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
            PokemonTerrainMenu {
                objectName: "goalTerrainMenu"
                store: bar.store
                Layout.preferredWidth: 110
                Layout.alignment: Qt.AlignVCenter
            }
        }

        RowLayout {
            objectName: "goalSecondRow"
            visible: bar.info.tracked
            Layout.fillWidth: true
            spacing: 8

            // The status slot.
            Text {
                objectName: "goalStatus"
                visible: text !== ""
                text: bar.info.statusText
                color: "white"
                font.pixelSize: bar.info.complete ? 10 : 9
                wrapMode: Text.Wrap
                Layout.fillWidth: !bar.info.complete
            }
            PokemonSmallButton {
                objectName: "goalClaim"
                visible: bar.info.claimVisible
                store: bar.store
                prominent: true
                text: bar.info.claimTitle
                onClicked: goalModel.claim()
            }
            PokemonSmallButton {
                objectName: "goalGoTo"
                visible: bar.info.goToVisible
                store: bar.store
                prominent: true
                text: bar.info.goToTitle
                onClicked: goalModel.goToSuggested()
            }

            // The lure slot.
            Text {
                objectName: "goalLureText"
                visible: bar.info.lureRunning
                text: bar.info.lureText
                color: Qt.rgba(0, 0.78, 0.75, 1)
                font.pixelSize: 9
                HoverHandler { id: lureHover }
                IslandToolTip {
                    visible: lureHover.hovered
                    text: bar.info.lureHelp
                }
            }
            PokemonSmallButton {
                id: stopButton
                objectName: "goalLureStop"
                visible: bar.info.lureRunning
                store: bar.store
                text: bar.info.stopTitle
                onClicked: goalModel.stopLure()
                HoverHandler { id: stopHover }
                IslandToolTip {
                    visible: stopHover.hovered
                    text: bar.info.stopHelp
                }
            }
            PokemonSmallButton {
                objectName: "goalLureUse"
                visible: !bar.info.lureRunning
                enabled: bar.info.useEnabled
                store: bar.store
                text: bar.info.useTitle
                onClicked: goalModel.useLure()
                HoverHandler { id: useHover }
                IslandToolTip {
                    visible: useHover.hovered
                    text: bar.info.useHelp
                }
            }

            Item { Layout.fillWidth: true }
            Text {
                objectName: "goalBerries"
                text: bar.info.berries
                color: PokemonIslandStyle.secondary
                font.pixelSize: 9
                Accessible.name: bar.info.berriesLabel
            }
        }
    }
}
