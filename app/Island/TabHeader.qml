import QtQuick
import Nimbrel.Drawing
import Nimbrel.Island
import Nimbrel.Island.State

// The row of tab buttons at the island's top left, while the pointer is over the island.
// It fades in and out.
Row {
    id: header

    property NotchViewModel view: null
    property ScreenNotch island: null
    property bool shown: false
    // Whether the island, as wide as it is drawn now, has room for the header: without it
    // the header is hidden at once rather than fading out over the island's edge.
    property bool room: true
    // The buttons are made as the island first opens, before the header's width decides
    // whether it fits: the closed island never shows them.
    readonly property bool wanted: view !== null && (view.open || view.hoverControls)
    property bool made: false
    onWantedChanged: if (wanted) made = true
    Component.onCompleted: if (wanted) made = true

    spacing: 8
    opacity: 0
    enabled: shown
    visible: opacity > 0 && room

    states: State {
        name: "shown"
        when: header.shown
        PropertyChanges { target: header; opacity: 1 }
    }
    transitions: [
        Transition {
            to: "shown"
            NumberAnimation {
                property: "opacity"
                duration: IslandSprings.fadeIn.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: IslandSprings.fadeIn.curve
            }
        },
        Transition {
            from: "shown"
            NumberAnimation {
                property: "opacity"
                duration: IslandSprings.fadeOut.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: IslandSprings.fadeOut.curve
            }
        }
    ]

    Repeater {
        model: header.made && header.view ? header.view.headerEntries : []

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
