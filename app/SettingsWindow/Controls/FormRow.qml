import QtQuick
import Nimbrel.SettingsWindow.Controls

// A row of a form section: the label on the left, its control on the right.
Item {
    id: row

    property string label
    default property alias control: controlSlot.data

    width: parent ? parent.width : 300
    implicitHeight: Math.max(28, controlSlot.childrenRect.height, caption.implicitHeight)
    opacity: !enabled && (!parent || parent.enabled) ? SettingsTheme.disabledOpacity : 1

    Text {
        id: caption

        anchors.left: parent.left
        anchors.right: controlSlot.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        elide: Text.ElideRight
        font.pixelSize: SettingsTheme.bodySize
        color: SettingsTheme.primary
    }

    Item {
        id: controlSlot

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
