import QtQuick

// A section title of the shop.
Text {
    width: parent ? parent.width : 300
    topPadding: 4
    font.pixelSize: 11
    font.weight: Font.Bold
    color: Qt.rgba(1, 1, 1, 0.5)
    elide: Text.ElideRight
}
