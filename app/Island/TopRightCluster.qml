import QtQuick
import Nimbrel.Island.Status

// The status corner and the settings button at the island's top right.
Row {
    id: cluster

    property var view: null
    property var island: null
    property var settings: null
    property var battery: null
    property var powerSource: null

    signal openSettings()

    spacing: 4
    opacity: view !== null && view.clusterLive ? 1 : 0
    enabled: opacity > 0
    visible: opacity > 0

    StatusCorner {
        anchors.verticalCenter: parent.verticalCenter
        visible: cluster.settings !== null && cluster.settings.statusCornerEnabled
        settings: cluster.settings
        battery: cluster.battery
        powerSource: cluster.powerSource
        bluetoothActive: cluster.island !== null && cluster.island.tab === 2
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
