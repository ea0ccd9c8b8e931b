import QtQuick
import Nimbrel.Platform

// One round button of the room's tool rail: lit in the accent colour while its panel is
// open, with its label as a tag floating beside the rail while the pointer is over it.
Item {
    id: button

    property string icon
    property string label
    property bool active: false
    // Whether the name tag may float beside the rail while the pointer is over the button.
    property bool tagShown: true
    property color accent: "white"
    signal clicked()

    readonly property bool hover: area.containsMouse

    width: 42
    height: 42
    z: hover ? 20 : 0
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.active ? button.accent
                             : Qt.rgba(1, 1, 1, button.hover ? 0.14 : 0)
        Behavior on color { ColorAnimation { duration: 130; easing.type: Easing.OutQuad } }
    }
    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: 17
        color: button.active ? "black" : Qt.rgba(1, 1, 1, 0.9)
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }

    Rectangle {
        objectName: "tag"
        x: 54
        anchors.verticalCenter: parent.verticalCenter
        width: tagText.implicitWidth + 22
        height: tagText.implicitHeight + 12
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.82)
        border.color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 1
        opacity: button.hover && button.tagShown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 130; easing.type: Easing.OutQuad } }

        Text {
            id: tagText

            anchors.centerIn: parent
            text: button.label
            color: "white"
            font.pixelSize: 12
            font.weight: Font.Medium
        }
    }
}
