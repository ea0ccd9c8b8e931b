import QtQuick
import Nimbrel.Platform

// A capsule button on the tank: a symbol and a title on the tint colour.
Rectangle {
    id: button

    property string title
    property string icon
    property color tint
    signal clicked()

    width: row.implicitWidth + 28
    height: row.implicitHeight + 18
    radius: height / 2
    color: tint
    Accessible.role: Accessible.Button
    Accessible.name: title

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Icon { name: button.icon; size: 13; color: "white"; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: button.title
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    TapHandler { onTapped: button.clicked() }
}
