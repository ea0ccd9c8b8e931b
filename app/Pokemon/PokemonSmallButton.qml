import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The game's small capsule button: prominent (accent fill, black text) or plain (translucent
// white); dims when disabled or pressed.
Item {
    id: button

    property string text
    // A symbol drawn instead of the text, when set.
    property string symbol
    property bool prominent: false
    property var store: null
    signal clicked()

    implicitWidth: (button.symbol !== "" ? glyph.implicitWidth : label.implicitWidth) + 20
    implicitHeight: (button.symbol !== "" ? glyph.implicitHeight : label.implicitHeight) + 12
    opacity: store ? store.buttonOpacity(enabled, area.pressed) : 1

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.prominent ? Qt.rgba(0.48, 0.90, 0.77, 1) : Qt.rgba(1, 1, 1, 0.10)
    }
    Icon {
        id: glyph
        anchors.centerIn: parent
        visible: button.symbol !== ""
        name: button.symbol
        size: 10
        color: button.prominent ? "black" : Qt.rgba(1, 1, 1, 0.85)
    }
    Text {
        id: label
        anchors.centerIn: parent
        visible: button.symbol === ""
        text: button.text
        font.pixelSize: 10
        font.weight: Font.Medium
        color: button.prominent ? "black" : Qt.rgba(1, 1, 1, 0.85)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
