import QtQuick
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Focus

// The island's compact face of the focus timer: the progress ring with the time left and
// the period, reset / start-pause / skip, and the button that opens the focus room. The
// island and the settings pane's preview both show the one shared timer.
Item {
    id: panel

    property var timer: FocusTimer
    signal expand()

    // Opens the focus room, for a host that loads this panel by its file.
    function openRoom() { FocusLauncher.open() }

    readonly property color accent: timer ? timer.accent : "white"

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 18

        Item {
            width: 92
            height: 92
            anchors.verticalCenter: parent.verticalCenter

            FocusRing {
                objectName: "ring"
                anchors.fill: parent
                color: panel.accent
                progress: panel.timer ? panel.timer.progress : 0
                Behavior on progress { NumberAnimation { duration: 250 } }
            }
            Column {
                anchors.centerIn: parent
                spacing: 1

                Text {
                    objectName: "clock"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: panel.timer ? panel.timer.clockText : ""
                    color: "white"
                    font.family: Fonts.roundedFamily
                    font.pixelSize: 22
                    font.bold: true
                }
                Text {
                    objectName: "modeLabel"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: panel.timer ? Loc.t(panel.timer.modeKey) : ""
                    color: panel.accent
                    font.pixelSize: 8
                    font.weight: Font.DemiBold
                    font.letterSpacing: 1.5
                }
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Row {
                spacing: 10

                MiniButton {
                    objectName: "reset"
                    symbol: "arrow.counterclockwise"
                    tip: Loc.t("focus.reset")
                    onClicked: panel.timer.reset()
                }
                Rectangle {
                    id: startPause

                    signal clicked()

                    objectName: "startPause"
                    width: 40
                    height: 40
                    radius: 20
                    color: panel.accent
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.Button
                    Accessible.name: panel.timer && panel.timer.running ? "pause" : "play"

                    Icon {
                        anchors.centerIn: parent
                        name: panel.timer && panel.timer.running ? "pause.fill" : "play.fill"
                        size: 17
                        color: "black"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: startPause.clicked()
                    }
                    onClicked: panel.timer.running ? panel.timer.pause() : panel.timer.start()
                }
                MiniButton {
                    objectName: "skip"
                    symbol: "forward.fill"
                    tip: Loc.t("focus.skip")
                    onClicked: panel.timer.skip()
                }
            }

            Rectangle {
                id: expandButton

                signal clicked()

                objectName: "expand"
                visible: FocusLauncher.available
                width: Math.max(parent.width, expandRow.implicitWidth + 28)
                height: expandRow.implicitHeight + 16
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.14)
                Accessible.role: Accessible.Button
                Accessible.name: Loc.t("focus.expand")

                Row {
                    id: expandRow

                    anchors.centerIn: parent
                    spacing: 7

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow.up.left.and.arrow.down.right"
                        size: 13
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Loc.t("focus.expand")
                        color: "white"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: expandButton.clicked()
                }
                onClicked: panel.expand()
            }
        }
    }

    component MiniButton: Rectangle {
        id: mini

        property string symbol
        property string tip
        signal clicked()

        width: 34
        height: 34
        radius: 17
        color: Qt.rgba(1, 1, 1, 0.12)
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        Accessible.role: Accessible.Button
        Accessible.name: tip

        Icon {
            anchors.centerIn: parent
            name: mini.symbol
            size: 13
            color: "white"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: mini.clicked()
        }
    }
}
