import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.LockScreen
import Nimbrel.Platform
import Nimbrel.Scenes
import Nimbrel.SettingsWindow.Controls

// The lock screen's scene picker: every scene of the collection as a small poster with its
// name and download state. A tap chooses it for the lock screen only and fetches it.
ScrollView {
    id: grid

    property var model: null
    readonly property int columns: Math.max(1, Math.floor((width + 8) / (84 + 8)))
    readonly property real cellWidth: (width - (columns - 1) * 8) / columns

    height: 240
    clip: true
    contentWidth: availableWidth

    Flow {
        objectName: "sceneFlow"
        width: grid.availableWidth
        topPadding: 4
        bottomPadding: 4
        spacing: 8

        Repeater {
            model: grid.model !== null ? grid.model.sceneCells : []

            delegate: Column {
                id: cell

                required property var modelData

                objectName: "scene-" + modelData.slug
                width: grid.cellWidth
                spacing: 5

                Item {
                    width: parent.width
                    height: 40

                    Rectangle {
                        anchors.fill: parent
                        radius: 9
                        color: Qt.rgba(1, 1, 1, 0.06)
                        clip: true

                        ScenePoster {
                            anchors.fill: parent
                            slug: cell.modelData.slug
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 9
                        visible: cell.modelData.state !== LockScreenPaneModel.Ready
                                 && cell.modelData.state !== LockScreenPaneModel.Poster
                        color: Qt.rgba(0, 0, 0, cell.modelData.state === LockScreenPaneModel.NotDownloaded ? 0.4 : 0.45)

                        Column {
                            anchors.centerIn: parent
                            spacing: 2
                            visible: cell.modelData.state === LockScreenPaneModel.Downloading
                            // A small white spinner over the percentage, made only while the
                            // scene downloads.
                            Loader {
                                objectName: "downloadSpinner"
                                anchors.horizontalCenter: parent.horizontalCenter
                                active: parent.visible
                                sourceComponent: BusyIndicator {
                                    width: 14
                                    height: 14
                                    padding: 0
                                    running: visible
                                    palette.dark: "white"
                                }
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.modelData.percent
                                color: "white"
                                font.pixelSize: 9
                                font.bold: true
                            }
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: cell.modelData.state === LockScreenPaneModel.Failed
                            name: "exclamationmark.arrow.triangle.2.circlepath"
                            size: 15
                            color: "white"
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: cell.modelData.state === LockScreenPaneModel.NotDownloaded
                            name: "arrow.down.circle.fill"
                            size: 20
                            color: "white"
                        }
                    }
                    Rectangle {
                        objectName: "border"
                        anchors.fill: parent
                        radius: 9
                        color: "transparent"
                        border.width: cell.modelData.selected ? 2.5 : 1
                        border.color: cell.modelData.selected ? SettingsTheme.accent : Qt.rgba(1, 1, 1, 0.12)
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: grid.model.chooseScene(cell.modelData.slug)
                    }
                }
                Text {
                    width: parent.width
                    text: cell.modelData.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 11
                    font.weight: cell.modelData.selected ? Font.DemiBold : Font.Normal
                    color: cell.modelData.selected ? SettingsTheme.primary : SettingsTheme.secondary
                }
            }
        }
    }
}
