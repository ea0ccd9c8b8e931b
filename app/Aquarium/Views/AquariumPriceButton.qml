import QtQuick

// A capsule button of the shop: yellow with black text while it can be pressed, grey
// otherwise (`fill` and `ink` override the colours, as the sell buttons do).
Rectangle {
    id: button

    property string label
    property color fill: enabled ? "#ffd60a" : Qt.rgba(1, 1, 1, 0.12)
    property color ink: enabled ? "black" : Qt.rgba(1, 1, 1, 0.5)
    signal clicked()

    width: caption.implicitWidth + 24
    height: caption.implicitHeight + 14
    radius: height / 2
    color: fill
    Accessible.role: Accessible.Button
    Accessible.name: label

    Text {
        id: caption
        anchors.centerIn: parent
        text: button.label
        font.pixelSize: 12
        font.weight: Font.Bold
        color: button.ink
    }
    TapHandler {
        enabled: button.enabled
        onTapped: button.clicked()
    }
}
