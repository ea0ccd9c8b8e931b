import QtQuick
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Focus

// The large timer in the middle of the room: the period, the time left, the progress bar,
// the session dots, reset / start-pause / skip, and the button that shrinks it to the pill.
Column {
    id: card

    property var timer: null
    signal minimize()

    readonly property color accent: timer ? timer.accent : "white"

    spacing: 22

    Text {
        objectName: "phase"
        anchors.horizontalCenter: parent.horizontalCenter
        text: card.timer ? Loc.t(card.timer.modeKey) : ""
        color: card.accent
        font.pixelSize: 15
        font.bold: true
        font.letterSpacing: 5
    }
    Text {
        objectName: "clock"
        anchors.horizontalCenter: parent.horizontalCenter
        text: card.timer ? card.timer.clockText : ""
        color: "white"
        font.family: Fonts.roundedFamily
        font.pixelSize: 132
        font.bold: true
    }
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 280
        height: 5

        Rectangle {
            anchors.fill: parent
            radius: 2.5
            color: Qt.rgba(1, 1, 1, 0.18)
        }
        Rectangle {
            objectName: "progressFill"
            height: parent.height
            radius: 2.5
            color: card.accent
            // Steps once a second: a glide would redraw the full-screen room for a quarter of
            // every second.
            width: parent.width * Math.max(0, card.timer ? card.timer.progress : 0)
        }
    }
    FocusSessionDots {
        objectName: "dots"
        anchors.horizontalCenter: parent.horizontalCenter
        lit: card.timer ? card.timer.litDots : 0
        accent: card.accent
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 30
        topPadding: 6

        RoomButton {
            objectName: "cardReset"
            symbol: "arrow.counterclockwise"
            symbolSize: 17
            tip: Loc.t("focus.reset")
            onClicked: card.timer.reset()
        }
        RoomButton {
            objectName: "cardStartPause"
            size: 62
            symbol: card.timer && card.timer.running ? "pause.fill" : "play.fill"
            symbolSize: 22
            symbolColor: "white"
            fill: Qt.rgba(1, 1, 1, 0.12)
            outline: Qt.rgba(1, 1, 1, 0.5)
            onClicked: card.timer.running ? card.timer.pause() : card.timer.start()
        }
        RoomButton {
            objectName: "cardSkip"
            symbol: "forward.fill"
            symbolSize: 16
            tip: Loc.t("focus.skip")
            onClicked: card.timer.skip()
        }
    }
    Row {
        id: minimizeButton

        signal clicked()

        objectName: "minimize"
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 5
        topPadding: 14
        Accessible.role: Accessible.Button
        Accessible.name: Loc.t("focus.minimize")
        onClicked: card.minimize()

        Icon {
            name: "arrow.down.right.and.arrow.up.left"
            size: 12
            color: Qt.rgba(1, 1, 1, 0.6)
        }
        Text {
            text: Loc.t("focus.minimize")
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 12
            font.weight: Font.Medium
            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                onClicked: minimizeButton.clicked()
            }
        }
    }
}
