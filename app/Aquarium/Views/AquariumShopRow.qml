import QtQuick

// One row of the shop: an icon, a title over a subtitle, and the row's button on the right.
Rectangle {
    id: row

    property string title
    property string subtitle
    property alias icon: iconSlot.data
    property alias trailing: trailingSlot.data

    width: parent ? parent.width : 300
    height: Math.max(texts.implicitHeight, 30, trailingSlot.childrenRect.height) + 14
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.06)

    Item {
        id: iconSlot
        x: 10
        width: 30
        height: 22
        anchors.verticalCenter: parent.verticalCenter
    }
    Column {
        id: texts
        anchors.left: iconSlot.right
        anchors.leftMargin: 10
        anchors.right: trailingSlot.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Text {
            width: parent.width
            text: row.title
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "white"
        }
        Text {
            width: parent.width
            text: row.subtitle
            elide: Text.ElideRight
            font.pixelSize: 11
            color: Qt.rgba(1, 1, 1, 0.6)
        }
    }
    Item {
        id: trailingSlot
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
