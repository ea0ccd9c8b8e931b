import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The game's small capsule button: prominent (accent fill, black text) or plain (translucent
// white); dims when pressed. A disabled button keeps a readable label on a faded capsule
// rather than fading whole, which left dark text on a dark fill.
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
    opacity: store && enabled ? look.opacity : 1
    readonly property color ink: !enabled ? Qt.rgba(1, 1, 1, 0.6)
                                 : button.prominent ? "black" : Qt.rgba(1, 1, 1, 0.85)

    PokemonSmallButtonLook {
        id: look
        pressed: area.pressed
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.prominent ? Qt.rgba(0.48, 0.90, 0.77, button.enabled ? 1 : 0.22)
                                : Qt.rgba(1, 1, 1, button.enabled ? 0.10 : 0.06)
    }
    Icon {
        id: glyph
        anchors.centerIn: parent
        visible: button.symbol !== ""
        name: button.symbol
        size: 10
        color: button.ink
    }
    Text {
        id: label
        anchors.centerIn: parent
        visible: button.symbol === ""
        text: button.text
        font.pixelSize: 10
        font.weight: Font.Medium
        color: button.ink
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
