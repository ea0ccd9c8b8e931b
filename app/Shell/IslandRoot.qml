import QtQuick
import Nimbrel.Island

// One screen's island until the island views arrive: the outline hanging from the top
// edge, at the size the island state asks for.
Item {
    id: root

    required property var island
    property var settings

    readonly property bool open: island.hovering || island.peeking

    NotchShape {
        id: outline
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.island.drawnSize.width
        height: root.island.drawnSize.height
        topRadius: root.open ? 30 : 11
        bottomRadius: root.open ? 44 : 20
        ringInset: 16
        fillColor: "black"

        Behavior on width { NumberAnimation { duration: 320; easing.type: Easing.OutCubic } }
        Behavior on height { NumberAnimation { duration: 320; easing.type: Easing.OutCubic } }
        Behavior on topRadius { NumberAnimation { duration: 320; easing.type: Easing.OutCubic } }
        Behavior on bottomRadius { NumberAnimation { duration: 320; easing.type: Easing.OutCubic } }
    }
}
