import QtQuick
import Nimbrel.Platform
import Nimbrel.SettingsWindow.Controls

// A row of a form that only tells: a symbol before a text that wraps.
Item {
    id: row

    property string symbol
    property string text
    property color symbolColor: SettingsTheme.secondary
    property color textColor: SettingsTheme.primary
    property int pixelSize: SettingsTheme.bodySize

    width: parent ? parent.width : 300
    implicitHeight: Math.max(20, label.implicitHeight)

    Icon {
        id: mark

        anchors.verticalCenter: parent.verticalCenter
        width: 18
        name: row.symbol
        size: 14
        color: row.symbolColor
    }

    Text {
        id: label

        anchors.left: mark.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: row.text
        wrapMode: Text.Wrap
        font.pixelSize: row.pixelSize
        color: row.textColor
    }
}
