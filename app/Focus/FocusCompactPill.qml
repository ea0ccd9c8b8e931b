import QtQuick
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Focus

// The timer shrunk to a pill in the room's top-right corner.
Rectangle {
    id: pill

    property var timer: null
    signal expand()
    signal turnOff()

    readonly property color accent: timer ? timer.accent : "white"

    width: row.implicitWidth + 44
    height: row.implicitHeight + 28
    radius: height / 2
    color: Qt.rgba(0, 0, 0, 0.5)
    border.color: Qt.rgba(1, 1, 1, 0.12)
    border.width: 1

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 18

        RoomButton {
            objectName: "pillStartPause"
            anchors.verticalCenter: parent.verticalCenter
            size: 52
            symbol: pill.timer && pill.timer.running ? "pause.fill" : "play.fill"
            symbolSize: 17
            symbolColor: "white"
            fill: Qt.rgba(1, 1, 1, 0.12)
            outline: Qt.rgba(1, 1, 1, 0.25)
            onClicked: pill.timer.running ? pill.timer.pause() : pill.timer.start()
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter

            Text {
                objectName: "pillClock"
                text: pill.timer ? pill.timer.clockText : ""
                color: "white"
                font.family: Fonts.roundedFamily
                font.pixelSize: 30
                font.bold: true
            }
            Text {
                text: pill.timer ? Loc.t(pill.timer.modeKey) : ""
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 2
            }
        }
        FocusSessionDots {
            anchors.verticalCenter: parent.verticalCenter
            lit: pill.timer ? pill.timer.litDots : 0
            accent: pill.accent
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 32
            color: Qt.rgba(1, 1, 1, 0.2)
        }
        RoomButton {
            objectName: "pillExpand"
            anchors.verticalCenter: parent.verticalCenter
            size: 30
            symbol: "arrow.up.left.and.arrow.down.right"
            symbolColor: Qt.rgba(1, 1, 1, 0.85)
            tip: Loc.t("focus.expand")
            onClicked: pill.expand()
        }
        RoomButton {
            objectName: "pillTurnOff"
            anchors.verticalCenter: parent.verticalCenter
            size: 30
            symbol: "xmark"
            symbolColor: Qt.rgba(1, 1, 1, 0.85)
            tip: Loc.t("focus.turnOffTimer")
            onClicked: pill.turnOff()
        }
    }
}
