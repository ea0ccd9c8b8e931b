import QtQuick
import Nimbrel.Drawing
import Nimbrel.Island
import Nimbrel.QuickControls
import Nimbrel.Settings
import Nimbrel.SystemControls as SystemControls
import Nimbrel.Island.State

// The open island's controls over its pane, laid over the whole island: the tab header, the
// status corner and the lock button, and the corner dial in the bottom leading corner. Made
// by the island view as the island first opens.
Item {
    id: controls

    property NotchViewModel view: null
    property ScreenNotch island: null
    property Settings settings: null
    property SystemControls.BatteryCenter battery: null
    property SystemControls.PowerSource powerSource: null
    property SystemControlsCenter quickControls: null
    property string displayID: "" // the island's screen
    property real radius: 11
    property real bottomRadius: 20

    readonly property bool ready: view !== null && settings !== null

    // Nothing of the controls draws beyond the island as its springs move it.
    clip: true

    // The header and the cluster wait until the opening island has room for both.
    readonly property bool headerRoom: controls.ready
        && controls.view.headerRoom(width, controls.view.size.width, controls.radius,
                                    header.implicitWidth, cluster.implicitWidth)

    TabHeader {
        id: header

        objectName: "tabHeader"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.topMargin: 6
        anchors.leftMargin: controls.radius + 17
        view: controls.view
        island: controls.island
        shown: controls.ready && controls.view.hoverControls && controls.headerRoom
        room: controls.headerRoom
    }

    TopRightCluster {
        id: cluster

        objectName: "topRightCluster"
        roomy: controls.headerRoom
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 6
        anchors.rightMargin: 13 + controls.radius
        view: controls.view
        island: controls.island
        settings: controls.settings
        battery: controls.battery
        powerSource: controls.powerSource
        onOpenSettings: controls.view.openSettings()
    }

    LockButton {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: controls.radius + 16
        anchors.bottomMargin: 13
        view: controls.view
        island: controls.island
    }

    // Framed to the island, it draws in the bottom leading corner, and its scrim stops
    // at the island's edge. It fades in a moment after the island opened and out quickly.
    Item {
        objectName: "dialFrame"
        anchors.fill: parent
        clip: true

        CornerArcSlider {
            id: dial

            objectName: "cornerDial"
            readonly property bool wanted: controls.ready && controls.view.dialShown
                                           && controls.island !== null && controls.island.hovering

            anchors.left: parent.left
            anchors.bottom: parent.bottom
            // The island's wall stands in from the controls' edge by the top radius.
            wallInset: controls.radius
            cornerRadius: controls.bottomRadius
            settings: controls.settings
            center: controls.quickControls
            displayID: controls.displayID
            opacity: 0
            visible: opacity > 0
            enabled: wanted

            states: State {
                name: "shown"
                when: dial.wanted
                PropertyChanges { target: dial; opacity: 1 }
            }
            transitions: [
                Transition {
                    to: "shown"
                    NumberAnimation {
                        property: "opacity"
                        duration: IslandSprings.dialFadeIn.duration
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: IslandSprings.dialFadeIn.curve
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
        }
    }
}
