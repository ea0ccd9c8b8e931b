import QtQuick
import Nimbrel.Island

// The row of tab buttons at the island's top left, while the pointer is over the island.
Row {
    id: header

    property var view: null
    property var island: null
    property bool shown: false

    spacing: 8
    opacity: shown ? 1 : 0
    enabled: shown
    visible: opacity > 0

    Repeater {
        model: header.view ? header.view.headerEntries : []

        TabButton {
            required property var modelData

            anchors.verticalCenter: parent.verticalCenter
            title: modelData.title
            icon: modelData.icon
            iconable: modelData.iconable
            tooltip: modelData.tooltip
            selected: header.island !== null && header.island.tab === modelData.pane
            onClicked: header.view.selectTab(modelData.pane)
        }
    }
}
