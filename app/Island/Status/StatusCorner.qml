import QtQuick
import Nimbrel.Settings
import Nimbrel.Drawing
import Nimbrel.Island
import Nimbrel.Island.Status
import Nimbrel.Localization
import Nimbrel.Platform

// The row of live status items beside the notch: date, clock, battery, Bluetooth and the
// day's water, in the user's order. The battery toggles low-power mode, the Bluetooth
// glyph asks the island to open its Bluetooth pane, the drop logs one drink.
Item {
    id: root

    // nimbrel::Settings
    property Settings settings: null
    // nimbrel::BatteryCenter
    property QtObject battery: null
    // nimbrel::PowerSource; none: the process's shared system source
    property QtObject powerSource: null
    property bool bluetoothActive: false
    property bool active: false

    signal bluetoothTap

    readonly property color foreground: Qt.rgba(1, 1, 1, 0.92)
    readonly property var waterSpring: IslandSprings.make(0.5, 0.85)
    // True only while a tap logs a drink, so that only the tap's change is animated.
    property bool waterTapping: false

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    StatusCornerModel {
        id: cornerModel

        settings: root.settings
        active: root.active
        powerSource: root.powerSource
    }

    Row {
        id: row

        anchors.verticalCenter: parent.verticalCenter
        spacing: 11

        // The shadow's effect is made only while the row shows, and never where Qt Quick
        // draws without shaders (the software renderer), which would drop the row; there its
        // file, and the effects' module, are not even loaded.
        layer.enabled: root.visible && root.opacity > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: layer.enabled ? Qt.createComponent("StatusRowShadow.qml") : null

        Repeater {
            model: cornerModel.items

            Loader {
                required property string modelData

                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                sourceComponent: ({
                    "dateItem": dateItem,
                    "clockItem": clockItem,
                    "batteryItem": batteryItem,
                    "bluetoothItem": bluetoothItem,
                    "waterItem": waterItem
                })[modelData] ?? null
            }
        }
    }

    // A plain button: a capsule filled with white at `fillOpacity` behind its content,
    // dimmed unless hovered or highlighted, with a help text on hover.
    component CapsuleButton: Item {
        id: button

        property bool highlighted: false
        property real fillOpacity: hovered ? 0.12 : 0
        property string help
        readonly property bool hovered: area.containsMouse
        default property alias content: holder.data

        signal clicked

        height: 20
        opacity: hovered || highlighted ? 1 : 0.85

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, button.fillOpacity)
        }

        Item {
            id: holder

            anchors.fill: parent
        }

        MouseArea {
            id: area

            anchors.fill: parent
            hoverEnabled: true
            onClicked: button.clicked()

            IslandToolTip {
                objectName: "help"
                visible: area.containsMouse && button.help.length > 0
                text: button.help
            }
        }
    }

    Component {
        id: dateItem

        Text {
            objectName: "dateText"
            text: cornerModel.dateText
            color: root.foreground
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }

    Component {
        id: clockItem

        Text {
            objectName: "clockText"
            text: cornerModel.clockText
            color: root.foreground
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    Component {
        id: batteryItem

        CapsuleButton {
            id: batteryButton

            objectName: "batteryButton"
            readonly property bool lowPower: root.battery ? root.battery.lowPower : false
            readonly property color labelColor: lowPower ? Qt.rgba(1, 0.8, 0, 1)
                                                         : root.foreground

            width: batteryLabel.implicitWidth + 10
            // Without a power-profile service there is nothing to toggle.
            enabled: root.battery !== null && root.battery.available
            help: Loc.t("statusbar.batteryHelp")
            onClicked: root.battery.setLowPower(!root.battery.lowPower)

            Row {
                id: batteryLabel

                anchors.centerIn: parent
                spacing: 3

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: cornerModel.batterySymbol
                    size: 12
                    color: batteryButton.labelColor
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: cornerModel.batteryText
                    color: batteryButton.labelColor
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }
    }

    Component {
        id: bluetoothItem

        CapsuleButton {
            objectName: "bluetoothButton"
            width: 22
            highlighted: root.bluetoothActive
            fillOpacity: root.bluetoothActive ? 0.18 : hovered ? 0.12 : 0
            help: Loc.t("statusbar.btConnectedHelp")
            onClicked: root.bluetoothTap()

            BluetoothGlyph {
                anchors.centerIn: parent
                width: 7 + lineWidth
                height: 13 + lineWidth
                color: "white"
                lineWidth: 1.6
            }
        }
    }

    Component {
        id: waterItem

        CapsuleButton {
            objectName: "waterButton"
            width: waterLabel.implicitWidth + 10
            help: cornerModel.waterHelp
            onClicked: {
                root.waterTapping = true
                cornerModel.logWaterDrink()
                root.waterTapping = false
            }

            Row {
                id: waterLabel

                anchors.centerIn: parent
                spacing: 3

                WaterDropIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    progress: cornerModel.waterFraction
                    color: cornerModel.waterColor
                    size: 13

                    Behavior on progress {
                        enabled: root.waterTapping

                        NumberAnimation {
                            duration: root.waterSpring.duration
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: root.waterSpring.curve
                        }
                    }
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: cornerModel.waterText
                    color: root.foreground
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }
    }
}
