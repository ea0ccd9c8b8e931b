import QtQuick
import Nimbrel.Drawing
import Nimbrel.Island
import Nimbrel.Settings
import Nimbrel.Island.State

// The status corner and the settings button at the island's top right. The row fades in
// and out; its two parts show by their own rules within it.
Row {
    id: cluster

    property NotchViewModel view: null
    property ScreenNotch island: null
    property Settings settings: null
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

    // The status corner comes from its own file, made as the island first opens (before
    // the row's width decides where it fits): the closed island shows none of it.
    Loader {
        id: corner

        readonly property bool wanted: cluster.view !== null
                                       && (cluster.view.open || cluster.view.hoverControls)
        readonly property bool live: cluster.view !== null && cluster.view.statusLive

        anchors.verticalCenter: parent.verticalCenter
        active: false
        visible: cluster.settings !== null && cluster.settings.statusCornerEnabled
        opacity: live ? 1 : 0
        enabled: live
        onWantedChanged: if (wanted) active = true
        Component.onCompleted: {
            setSource("qrc:/qt/qml/Nimbrel/Island/Status/StatusCorner.qml", {
                settings: Qt.binding(() => cluster.settings),
                battery: Qt.binding(() => cluster.battery),
                powerSource: Qt.binding(() => cluster.powerSource),
                bluetoothActive: Qt.binding(() => cluster.view !== null && cluster.view.bluetoothTab),
                active: Qt.binding(() => corner.live)
            })
            if (wanted)
                active = true
        }
        // The corner is loaded from its own file: its tap reaches the view from here.
        Connections {
            target: corner.item
            function onBluetoothTap() { cluster.view.toggleBluetooth() }
        }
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
