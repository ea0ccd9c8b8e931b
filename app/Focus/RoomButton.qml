import QtQuick
import Nimbrel.Platform

// A round borderless button of the focus room: a symbol on an optional disc.
Rectangle {
    id: button

    property string symbol
    property real symbolSize: 15
    property color symbolColor: Qt.rgba(1, 1, 1, 0.75)
    property color fill: "transparent"
    property color outline: "transparent"
    property string tip
    property real size: 46
    signal clicked()

    width: size
    height: size
    radius: size / 2
    color: fill
    border.width: outline.a > 0 ? 1.5 : 0
    border.color: outline
    Accessible.role: Accessible.Button
    Accessible.name: tip.length > 0 ? tip : symbol

    Icon {
        anchors.centerIn: parent
        name: button.symbol
        size: button.symbolSize
        color: button.symbolColor
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
