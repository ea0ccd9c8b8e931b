import QtQuick
import QtQuick.Controls
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.Scenes
import Nimbrel.SettingsWindow.Controls

// The island background chooser of the General pane: the eight backgrounds, a line on the
// chosen one, the video scenes when the video background is chosen, and the opacity. Every
// choice is written at once; the rules live in BackgroundChooser.
Column {
    id: root

    property var settings: null
    property var scenes: null

    spacing: 10

    BackgroundChooser {
        id: chooser

        settings: root.settings
        store: root.scenes
    }

    Flow {
        objectName: "kinds"
        width: root.width
        spacing: 6

        Repeater {
            model: chooser.kinds

            delegate: Rectangle {
                id: kindButton

                required property var modelData
                readonly property bool current: modelData.tag === chooser.kind

                objectName: "kind" + modelData.tag
                width: label.implicitWidth + 20
                height: 26
                radius: 7
                color: current ? SettingsTheme.accent : Qt.rgba(0, 0, 0, hover.hovered ? 0.1 : 0.06)

                Text {
                    id: label

                    anchors.centerIn: parent
                    text: Loc.t(kindButton.modelData.titleKey)
                    color: kindButton.current ? "white" : SettingsTheme.primary
                    font.pixelSize: SettingsTheme.captionSize
                }
                HoverHandler { id: hover }
                TapHandler { onTapped: chooser.choose(kindButton.modelData.tag) }
            }
        }
    }

    Text {
        width: root.width
        text: Loc.t(chooser.blurbKey)
        color: SettingsTheme.secondary
        font.pixelSize: SettingsTheme.captionSize
        wrapMode: Text.WordWrap
    }

    Column {
        visible: chooser.showsScenes && root.scenes !== null
        width: root.width
        spacing: 6

        Text {
            text: Loc.t("bgpicker.videoScene")
            color: SettingsTheme.primary
            font.pixelSize: SettingsTheme.bodySize
            font.weight: Font.Medium
        }

        GridView {
            id: grid

            objectName: "sceneGrid"
            readonly property int columns: Math.max(1, Math.floor((width + 8) / (86 + 8)))

            width: parent.width
            height: 250
            clip: true
            cellWidth: width / columns
            cellHeight: 66
            model: chooser.showsScenes ? chooser.scenes : []
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                id: cell

                required property var modelData

                width: grid.cellWidth
                height: grid.cellHeight

                Column {
                    anchors.fill: parent
                    anchors.margins: 4
                    spacing: 5

                    Item {
                        width: parent.width
                        height: 40

                        ScenePoster {
                            anchors.fill: parent
                            slug: cell.modelData.slug
                        }
                        Rectangle {
                            anchors.fill: parent
                            visible: !cell.modelData.ready
                            color: Qt.rgba(0, 0, 0, cell.modelData.downloading || cell.modelData.failed ? 0.45 : 0.4)
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: cell.modelData.downloading
                            text: cell.modelData.percent
                            color: "white"
                            font.pixelSize: 9
                            font.bold: true
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: !cell.modelData.ready && !cell.modelData.downloading
                            name: cell.modelData.failed ? "exclamationmark.arrow.triangle.2.circlepath"
                                                        : "arrow.down.circle.fill"
                            size: cell.modelData.failed ? 15 : 20
                            color: "white"
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 9
                            color: "transparent"
                            border.width: cell.modelData.selected ? 2.5 : 1
                            border.color: cell.modelData.selected ? SettingsTheme.accent
                                                                  : Qt.rgba(1, 1, 1, 0.12)
                        }
                    }
                    Text {
                        width: parent.width
                        text: cell.modelData.name
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        color: cell.modelData.selected ? SettingsTheme.primary : SettingsTheme.secondary
                        font.pixelSize: 11
                        font.weight: cell.modelData.selected ? Font.DemiBold : Font.Normal
                    }
                }
                TapHandler { onTapped: chooser.selectScene(cell.modelData.slug) }
            }
        }

        Text {
            width: parent.width
            text: Loc.t("bgpicker.videoSceneHint")
            color: SettingsTheme.secondary
            font.pixelSize: SettingsTheme.captionSize
            wrapMode: Text.WordWrap
        }
    }

    Column {
        visible: chooser.showsOpacity
        width: root.width
        spacing: 6

        Item {
            width: parent.width
            height: opacityLabel.implicitHeight

            Text {
                id: opacityLabel

                text: Loc.t("bgpicker.opacity")
                color: SettingsTheme.primary
                font.pixelSize: SettingsTheme.bodySize
            }
            Text {
                objectName: "opacityText"
                anchors.right: parent.right
                text: chooser.opacityText
                color: SettingsTheme.secondary
                font.pixelSize: SettingsTheme.bodySize
            }
        }
        Slider {
            width: parent.width
            from: 0.4
            to: 1.0
            value: root.settings ? root.settings.opacity : 1
            Accessible.name: Loc.t("bgpicker.opacity")
            onMoved: chooser.setOpacity(value)
        }
    }
}
