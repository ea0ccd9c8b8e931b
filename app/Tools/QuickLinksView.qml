import QtQuick
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Tools
import Nimbrel.Weather

// The user's quick links in centred rows of round, rounded-square or card buttons; a click
// runs the link's shortcut or opens its address. Without links, a hint.
Item {
    id: root

    property var links: []
    property bool compact: false
    property int theme: 0 // QuickLinksTheme
    property int perRow: 5
    property bool showName: true

    readonly property var rows: launcher.rows(links, perRow)
    readonly property int size: launcher.buttonSize(compact)
    readonly property var style: launcher.themeStyle(theme)

    QuickLinkLauncher {
        id: launcher
    }

    Column {
        objectName: "noLinks"
        anchors.centerIn: parent
        visible: root.rows.length === 0
        spacing: 6

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "square.grid.2x2"
            size: 22
            color: Qt.rgba(1, 1, 1, 0.5)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("statusbar.noLinks")
            font.pixelSize: 11
            color: Qt.rgba(1, 1, 1, 0.55)
        }
    }

    Column {
        objectName: "linkRows"
        anchors.centerIn: parent
        visible: root.rows.length > 0
        // Rain and snow of the island's background settle on the buttons.
        RainCollide.enabled: true
        spacing: launcher.rowSpacing(root.compact)

        Repeater {
            model: root.rows

            Row {
                required property var modelData

                anchors.horizontalCenter: parent.horizontalCenter
                spacing: launcher.buttonSpacing(root.compact)

                Repeater {
                    model: parent.modelData

                    Item {
                        id: button

                        required property var modelData

                        objectName: "link_" + modelData.index
                        width: root.style.card ? 1.9 * root.size : root.size
                        height: root.style.card ? (root.showName ? root.size + 22 : root.size)
                                                : root.size + (root.showName ? 5 + nameLine.height : 0)
                        scale: hover.hovered ? 1.06 : 1

                        Behavior on scale {
                            SpringAnimation { spring: 4; damping: 0.35 }
                        }

                        // Badge.
                        Item {
                            visible: !root.style.card
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: root.size
                            height: root.size

                            Rectangle {
                                anchors.fill: parent
                                anchors.margins: hover.hovered ? -3 : 0
                                radius: root.style.round ? width / 2 : 0.28 * width + 3
                                color: button.modelData.color
                                opacity: hover.hovered ? 0.35 : 0
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: root.style.round ? width / 2 : 0.28 * width
                                color: Qt.rgba(button.modelData.color.r, button.modelData.color.g,
                                               button.modelData.color.b, root.style.fillOpacity)
                                border.width: root.style.outline ? 1 : 0
                                border.color: Qt.rgba(1, 1, 1, 0.18)
                            }
                            Icon {
                                anchors.centerIn: parent
                                name: button.modelData.symbol
                                size: 0.42 * root.size
                                color: root.style.tintedIcon
                                       ? button.modelData.color
                                       : Ink.on(Qt.rgba(button.modelData.color.r, button.modelData.color.g,
                                                        button.modelData.color.b, root.style.fillOpacity))
                            }
                        }
                        Text {
                            id: nameLine

                            visible: !root.style.card && root.showName
                            anchors.bottom: parent.bottom
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: root.size + 16
                            horizontalAlignment: Text.AlignHCenter
                            text: button.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 10
                            color: Qt.rgba(1, 1, 1, 0.8)
                        }

                        // Card.
                        Rectangle {
                            visible: root.style.card
                            anchors.fill: parent
                            radius: 14
                            border.width: 1
                            border.color: Qt.rgba(1, 1, 1, 0.15)
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: button.modelData.color }
                                GradientStop {
                                    position: 1
                                    color: Qt.rgba(button.modelData.color.r, button.modelData.color.g,
                                                   button.modelData.color.b, 0.6)
                                }
                            }

                            Column {
                                x: 9
                                y: 9
                                width: parent.width - 18
                                spacing: 4

                                Icon {
                                    name: button.modelData.symbol
                                    size: 0.4 * root.size
                                    color: Ink.on(button.modelData.color)
                                }
                                Text {
                                    visible: root.showName
                                    width: parent.width
                                    text: button.modelData.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: Ink.on(button.modelData.color, Ink.text)
                                }
                            }
                        }

                        HoverHandler {
                            id: hover
                        }
                        TapHandler {
                            onTapped: launcher.activate(root.links, button.modelData.index)
                        }
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.name
                    }
                }
            }
        }
    }
}
