import QtQuick
import Nimbrel.Platform
import Nimbrel.SettingsWindow.Controls

// The look of a row of a drag-to-reorder list: a drag handle, the label, and room on the
// right for a control (`trailing`), on a white rounded card with a faint border.
Rectangle {
    id: row

    property string label
    default property alias trailing: trailingSlot.data

    radius: 10
    color: SettingsTheme.controlBackground
    border.width: 1
    border.color: Qt.rgba(0, 0, 0, 0.06)

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            name: "line.3.horizontal"
            size: 16
            color: SettingsTheme.secondary
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 14 - 22 - 12 - 14 - trailingSlot.width - 8
            text: row.label
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.Medium
            color: SettingsTheme.primary
        }
    }

    Item {
        id: trailingSlot

        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
