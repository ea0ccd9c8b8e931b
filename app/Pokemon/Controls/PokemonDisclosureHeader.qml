import QtQuick
import Nimbrel.Platform
import Nimbrel.Pokemon

// The title row of a collapsible group: a chevron that turns down while the group is open.
Item {
    id: header

    property string text
    property bool expanded: false
    signal toggled()

    implicitHeight: Math.max(title.implicitHeight, 16) + 4

    Icon {
        id: chevron
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        name: header.expanded ? "chevron.down" : "chevron.right"
        size: 10
        color: PokemonIslandStyle.secondary
    }
    Text {
        id: title
        anchors.left: chevron.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: header.text
        font.pixelSize: 11
        elide: Text.ElideRight
        color: "white"
    }
    MouseArea {
        anchors.fill: parent
        onClicked: header.toggled()
    }
}
