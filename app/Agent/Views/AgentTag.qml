import QtQuick

// A small capsule label: the text in its colour over the same colour at 16 %.
Rectangle {
    id: tag

    property alias text: label.text
    property color tint: "white"

    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 2
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, tint.a * 0.16)

    Text {
        id: label

        anchors.centerIn: parent
        color: tag.tint
        font.pixelSize: 9
        font.weight: Font.Medium
        maximumLineCount: 1
    }
}
