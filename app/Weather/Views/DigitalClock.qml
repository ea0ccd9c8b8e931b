import QtQuick
import Nimbrel.Weather

// The digital face: the time in the theme's font and colour (with the led and neon
// themes' glow) over the Vietnamese date; its frame is a floor for the island's rain.
Item {
    id: root

    required property var face // ClockFace

    Column {
        objectName: "digitalStack"
        anchors.centerIn: parent
        width: Math.min(parent.width, Math.max(time.implicitWidth, date.implicitWidth))
        spacing: 4
        RainCollide.enabled: true

        ClockText {
            id: time

            objectName: "time"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width)
            height: implicitHeight
            text: root.face.timeText
            pixelSize: 38
            weight: root.face.fontWeight
            design: root.face.fontDesign
            colors: [root.face.textColor]
            glowColor: root.face.glowColor
            glowRadius: 7
            minimumScale: 0.5
        }
        Text {
            id: date

            objectName: "date"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width)
            horizontalAlignment: Text.AlignHCenter
            text: root.face.dateText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 12
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
            maximumLineCount: 1
        }
    }
}
