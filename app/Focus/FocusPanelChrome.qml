import QtQuick
import Nimbrel.Platform

// The shared frame of the room's side panels: a dark rounded card with a title, a close
// button and the panel's content below.
Rectangle {
    id: chrome

    property string title
    default property alias content: body.data
    signal closeClicked()

    width: 320
    radius: 22
    color: Qt.rgba(0, 0, 0, 0.55)
    border.color: Qt.rgba(1, 1, 1, 0.1)
    border.width: 1

    Item {
        id: header

        x: 16
        y: 16
        width: parent.width - 32
        height: 28

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chrome.title
            color: "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Rectangle {
            objectName: "closePanel"
            anchors.right: parent.right
            width: 28
            height: 28
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.1)
            Accessible.role: Accessible.Button

            Icon {
                anchors.centerIn: parent
                name: "xmark"
                size: 12
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: chrome.closeClicked()
            }
        }
    }
    Item {
        id: body

        x: 16
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: parent.width - 32
    }
}
