import QtQuick
import Nimbrel.Island
import Nimbrel.Island.Status

// The status corner and the settings button at the island's top right. The row fades in
// and out; its two parts show by their own rules within it.
Row {
    id: cluster

    property var view: null
    property var island: null
    property var settings: null
    property var battery: null
    property var powerSource: null
    // The island has room for the row beside the tab header (it may still be opening).
    property bool roomy: true
    readonly property bool shown: view !== null && view.clusterLive && view.open && roomy

    signal openSettings()

    spacing: 4
    opacity: 0
    enabled: shown
    visible: opacity > 0

    states: State {
        name: "shown"
        when: cluster.shown
        PropertyChanges { target: cluster; opacity: 1 }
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

    StatusCorner {
        anchors.verticalCenter: parent.verticalCenter
        visible: cluster.settings !== null && cluster.settings.statusCornerEnabled
        settings: cluster.settings
        battery: cluster.battery
        powerSource: cluster.powerSource
        bluetoothActive: cluster.view !== null && cluster.view.bluetoothTab
        // Made as the island first opens, before the row's width decides where it fits.
        wanted: cluster.view !== null && (cluster.view.open || cluster.view.hoverControls)
        active: cluster.view !== null && cluster.view.statusLive
        opacity: active ? 1 : 0
        enabled: active
        onBluetoothTap: cluster.view.toggleBluetooth()
    }

    RoundButton {
        id: gear

        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        visible: cluster.view !== null && cluster.view.canOpenSettings
        icon: "gearshape.fill"
        iconSize: 14
        fill: gear.hovered ? Qt.rgba(1, 1, 1, 0.18) : "transparent"
        opacity: cluster.view !== null && cluster.view.hoverControls ? (gear.hovered ? 1 : 0.7) : 0
        enabled: opacity > 0
        onClicked: cluster.openSettings()
    }
}
