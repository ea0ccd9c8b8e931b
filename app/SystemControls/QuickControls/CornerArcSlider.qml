import QtQuick
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.QuickControls
import Nimbrel.Settings

// The quick-controls dial of the open island's bottom-left corner, in a 130 × 100 box:
// collapsed, a small round symbol of the mode; under the pointer, a quarter dial whose scale
// turns past a fixed yellow pointer as it is dragged around its centre. With a fixed
// sheetValue it is a picture that never reacts.
Item {
    id: slider

    property Settings settings: null
    property string displayID: ""
    property var center: null
    property var sheetValue: undefined
    property var sheetMode: undefined
    property bool sheetCollapsed: false
    property bool sheetNoScrim: false
    // The island's body, as the box sits in its bottom-left corner: its wall stands this far
    // in from the box's left edge, and its corner is rounded by this much.
    property real wallInset: 0
    property real cornerRadius: 0
    readonly property alias controller: dial

    width: 130
    height: 100
    implicitWidth: 130
    implicitHeight: 100

    Component.onDestruction: dial.disappear()
    // The island closing disables the dial: an open one is unregistered then.
    onEnabledChanged: if (!enabled) dial.disappear()

    CornerDialController {
        id: dial

        center: slider.center
        displayId: slider.displayID
        sheetValue: slider.sheetValue
        sheetMode: slider.sheetMode
        sheetCollapsed: slider.sheetCollapsed
    }

    Item {
        id: opened

        objectName: "dialOpen"
        anchors.fill: parent
        visible: opacity > 0
        opacity: dial.open ? 1 : 0
        // Grows from the dial's centre, not the box's.
        transform: Scale {
            origin.x: 56
            origin.y: 72
            xScale: dial.open ? 1 : 0.55
            yScale: xScale

            Behavior on xScale { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        }

        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        DialPainter {
            id: painter

            objectName: "dialTicks"
            // Reaches past the box by the scrim's overhang; draws in the box's coordinates.
            x: -16
            y: 0
            width: 146
            // Without the scrim nothing is drawn below the box: the canvas stops at its edge.
            height: slider.sheetNoScrim ? 100 : 144
            value: dial.value
            lit: dial.enabled
            scrim: !slider.sheetNoScrim
            wallInset: slider.wallInset
            cornerRadius: slider.cornerRadius
        }

        Text {
            objectName: "dialPercent"
            // Greyed with the dial while the level cannot be changed.
            enabled: dial.enabled
            x: 55 - width / 2
            y: 75 - height / 2
            text: QcLook.percentText(dial.value)
            font.pixelSize: 10
            font.bold: true
            color: Qt.rgba(1, 1, 1, dial.enabled ? 0.92 : 0.4)
            style: Text.Raised
            styleColor: Qt.rgba(0, 0, 0, 0.35)
        }

        // The control area: a circle of radius 60 around the dial's centre.
        Item {
            id: area

            objectName: "dialArea"
            x: 56 - 60
            y: 72 - 60
            width: 120
            height: 120
            containmentMask: QtObject {
                function contains(point: point): bool {
                    const dx = point.x - 60
                    const dy = point.y - 60
                    return dx * dx + dy * dy <= 3600
                }
            }

            HoverHandler {
                enabled: dial.live
                onPointChanged: if (hovered) dial.hoverMoved(point.position)
                onHoveredChanged: if (!hovered) dial.hoverExited()
            }

            MouseArea {
                anchors.fill: parent
                enabled: dial.live && dial.open
                preventStealing: true
                onPositionChanged: mouse => { if (pressed) dial.dragChanged(Qt.point(mouse.x, mouse.y)) }
                onPressed: mouse => dial.dragChanged(Qt.point(mouse.x, mouse.y))
                onReleased: dial.dragEnded()
                onCanceled: dial.dragEnded()
            }
        }

        ModeButton { mode: QcLook.volumeMode; cx: 101; cy: 87; tip: Loc.t("qc.volume") }
        ModeButton {
            mode: QcLook.brightnessMode
            cx: 41
            cy: 27
            tip: Loc.t("qc.brightness")
            visible: dial.brightnessAvailable
        }
    }

    // The trigger: the mode's symbol on a dark round, faint until the dial opens.
    Rectangle {
        objectName: "dialTrigger"
        x: 53 - 12
        y: 77 - 12
        width: 24
        height: 24
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.5)
        opacity: dial.open ? 0 : 0.55

        Icon {
            anchors.centerIn: parent
            size: 12
            name: QcLook.modeIcon(dial.mode)
            color: "white"
        }

        HoverHandler {
            enabled: dial.live && !dial.open
            margin: 4
            onHoveredChanged: hovered ? dial.openDial() : dial.scheduleCollapse()
        }
    }

    component ModeButton: Rectangle {
        id: button

        required property int mode
        required property real cx
        required property real cy
        required property string tip
        readonly property bool active: dial.mode === mode

        objectName: mode === QcLook.volumeMode ? "volumeButton" : "brightnessButton"
        x: cx - 8
        y: cy - 8
        width: 16
        height: 16
        radius: 8
        color: Qt.rgba(1, 1, 1, active ? 0.92 : 0.15)

        Icon {
            anchors.centerIn: parent
            size: 9
            name: QcLook.modeIcon(button.mode)
            color: button.active ? Qt.rgba(0, 0, 0, 0.85) : Qt.rgba(1, 1, 1, 0.78)
        }

        HoverHandler {
            id: hover

            enabled: dial.live
            onHoveredChanged: hovered ? dial.openDial() : dial.scheduleCollapse()
        }

        TapHandler {
            enabled: dial.live
            onTapped: dial.chooseMode(button.mode)
        }

        // The mode's name, as the island's other controls tell theirs.
        IslandToolTip {
            objectName: "modeTip"
            visible: hover.hovered && dial.open
            text: button.tip
        }

        Accessible.role: Accessible.Button
        Accessible.name: button.tip
    }
}
