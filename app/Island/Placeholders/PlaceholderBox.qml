import QtQuick

// The look shared by every stand-in view: a faint rounded box with the view's name.
Rectangle {
    property string label

    implicitWidth: Math.max(40, caption.implicitWidth + 12)
    implicitHeight: 20
    radius: 5
    color: Qt.rgba(1, 1, 1, 0.08)
    border.color: Qt.rgba(1, 1, 1, 0.25)
    border.width: 1
    clip: true

    Text {
        id: caption

        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 4)
        text: parent.label
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 9
        elide: Text.ElideRight
    }
}
