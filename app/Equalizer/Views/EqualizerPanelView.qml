import QtQuick
import QtQuick.Controls
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Drawing
import Nimbrel.Equalizer
import Nimbrel.Settings

// The island's equaliser tab: power, reset, presets, status, preamp, balance, width, the
// ten bands with their live levels and one hint line; with per-app volumes allowed, a
// second page of app volumes, reached by the dots or a two-finger swipe. Everything it
// changes goes through the eq… settings; the rules live in EqPanelModel.
Item {
    id: root

    required property Settings settings
    // The equaliser controller; none reads as an equaliser that is off.
    required property EqualizerController controller
    // The contact sheet: no swipe catcher, and the controls show even where the equaliser
    // cannot run.
    property bool sheetMode: false

    readonly property alias model: panel

    EqPanelModel {
        id: panel
        settings: root.settings
        controller: root.controller
    }

    Component.onCompleted: panel.appeared()
    Component.onDestruction: panel.disappeared()

    // Without PipeWire the equaliser cannot run: a notice instead of the controls.
    Column {
        anchors.centerIn: parent
        visible: !panel.available && !root.sheetMode
        spacing: 10

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "slider.vertical.3"
            size: 30
            color: Qt.rgba(1, 1, 1, 0.5)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("eq.needOS")
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 12
        }
    }

    Item {
        id: inner

        anchors.fill: parent
        visible: panel.available || root.sheetMode

        Item {
            id: content

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: dots.visible ? dots.top : parent.bottom
            anchors.bottomMargin: dots.visible ? 6 : 0

            Loader {
                anchors.fill: parent
                anchors.topMargin: 2
                anchors.bottomMargin: 2
                active: !(panel.page === 1 && panel.mixerEnabled)
                sourceComponent: eqPage
            }
            Loader {
                anchors.fill: parent
                active: panel.page === 1 && panel.mixerEnabled
                sourceComponent: mixerPage
            }
        }

        Row {
            id: dots

            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            height: 10
            spacing: 7
            visible: panel.mixerEnabled

            Repeater {
                model: 2
                Rectangle {
                    required property int index
                    readonly property bool current: panel.page === index
                    anchors.verticalCenter: parent.verticalCenter
                    width: current ? 16 : 6
                    height: 6
                    radius: 3
                    color: Qt.rgba(1, 1, 1, current ? 0.95 : 0.3)
                    Behavior on width {
                        enabled: panel.pageAnimated
                        SpringAnimation { spring: 5; damping: 0.45 }
                    }

                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -5
                        onClicked: panel.changePage(parent.index)
                    }
                }
            }
        }

        Loader {
            anchors.fill: parent
            active: !root.sheetMode
            sourceComponent: TrackpadSwipe {
                onSwipe: step => panel.changePage(panel.page + step)
            }
        }
    }

    Component {
        id: mixerPage
        EqAppMixerPage { controller: root.controller }
    }

    Component {
        id: eqPage

        Item {
            Column {
                id: column

                anchors.centerIn: parent
                width: parent.width
                spacing: 8

                // Header: power, reset, previous, preset, next, status dot.
                Row {
                    id: header

                    width: parent.width
                    height: 24
                    spacing: 6

                    SquareButton {
                        symbol: "power"
                        symbolSize: 11
                        symbolBold: true
                        symbolColor: panel.powerOn ? EqStyle.green : Qt.rgba(1, 1, 1, 0.4)
                        help: panel.powerTip
                        onClicked: panel.togglePower()
                    }
                    SquareButton {
                        symbol: "arrow.counterclockwise"
                        help: Loc.t("eq.reset")
                        onClicked: panel.reset()
                    }
                    SquareButton {
                        symbol: "chevron.left"
                        onClicked: panel.cyclePreset(-1)
                    }
                    Rectangle {
                        id: presetButton

                        width: header.width - 4 * 24 - 5 * header.spacing - 9
                        height: 24
                        radius: 7
                        color: EqStyle.box

                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, presetButton.width - 40)
                                elide: Text.ElideRight
                                text: panel.presetName
                                color: Qt.rgba(1, 1, 1, 0.85)
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                            }
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "chevron.up.chevron.down"
                                size: 9
                                color: Qt.rgba(EqStyle.green.r, EqStyle.green.g, EqStyle.green.b, 0.85)
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                // Under the button and within the panel: the island stays
                                // open only while the pointer is over it.
                                const top = presetButton.height + 4
                                presetMenu.maxHeight =
                                        root.height - presetButton.mapToItem(root, 0, top).y
                                presetMenu.popup(presetButton, 0, top)
                            }
                        }
                    }
                    SquareButton {
                        symbol: "chevron.right"
                        onClicked: panel.cyclePreset(1)
                    }
                    Item {
                        width: 9
                        height: 24
                        Rectangle {
                            x: 2
                            anchors.verticalCenter: parent.verticalCenter
                            width: 7
                            height: 7
                            radius: 3.5
                            color: panel.statusColor
                        }
                        MouseArea {
                            id: dotHover
                            anchors.fill: parent
                            anchors.margins: -4
                            hoverEnabled: true
                            acceptedButtons: Qt.NoButton
                        }
                        IslandToolTip {
                            visible: dotHover.containsMouse && panel.statusTip.length > 0
                            text: panel.statusTip
                        }
                    }
                }

                // Preamp and balance.
                Row {
                    width: parent.width
                    spacing: 8
                    opacity: panel.powerOn ? 1 : 0.45
                    Behavior on opacity { NumberAnimation { duration: 250 } }

                    Chip { label: true; text: Loc.t("eq.preampShort") }
                    EqHSlider {
                        id: preampSlider

                        anchors.verticalCenter: parent.verticalCenter
                        width: 130
                        height: 16
                        from: -12
                        to: 12
                        step: 0.5
                        knob: 11
                        value: panel.preamp
                        Behavior on value {
                            enabled: !preampSlider.pressed
                            NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
                        }
                        onMoved: value => panel.setPreamp(value)
                    }
                    Chip { text: panel.preampText }
                    Item {
                        // The flexible space pushes the balance to the right edge.
                        width: Math.max(6, parent.width - x - 76 - 2 * 8 - 2 * balanceL.width)
                        height: 1
                    }
                    Text {
                        id: balanceL
                        anchors.verticalCenter: parent.verticalCenter
                        text: "L"
                        color: Qt.rgba(1, 1, 1, 0.5)
                        font.pixelSize: 9
                        font.bold: true
                    }
                    EqHSlider {
                        id: balanceSlider

                        anchors.verticalCenter: parent.verticalCenter
                        width: 76
                        height: 16
                        from: -1
                        to: 1
                        knob: 11
                        value: panel.balance
                        Behavior on value {
                            enabled: !balanceSlider.pressed
                            NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
                        }
                        onMoved: value => panel.setBalance(value)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "R"
                        color: Qt.rgba(1, 1, 1, 0.5)
                        font.pixelSize: 9
                        font.bold: true
                    }
                }

                // Stereo width.
                Row {
                    width: parent.width
                    spacing: 8
                    opacity: panel.powerOn ? 1 : 0.45
                    Behavior on opacity { NumberAnimation { duration: 250 } }

                    Chip { label: true; text: Loc.t("eq.spatial") }
                    EqHSlider {
                        id: widthSlider

                        anchors.verticalCenter: parent.verticalCenter
                        width: 130
                        height: 16
                        from: 0
                        to: 2
                        step: 0.05
                        knob: 11
                        value: panel.stereoWidth
                        Behavior on value {
                            enabled: !widthSlider.pressed
                            NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
                        }
                        onMoved: value => panel.setWidth(value)
                    }
                    Chip { text: panel.widthText }
                }

                // The ten bands. No offscreen layer: the meters change the row 30 times a
                // second, and a layer would draw it twice per frame (measured: some 40 % of a
                // core more under software OpenGL). Each track is one picture already, and
                // the tracks do not overlap, so the dimmed row looks the same without it.
                Row {
                    id: bandRow

                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 5
                    opacity: panel.powerOn ? 1 : 0.45
                    Behavior on opacity { NumberAnimation { duration: 250 } }

                    Repeater {
                        model: 10
                        EqBandSlider {
                            required property int index
                            trackH: panel.bandTrackHeight(hintText.height,
                                                          panel.hasHint ? hintText.lineCount : 1)
                            value: panel.gains[index]
                            freqLabel: panel.bandLabels[index]
                            level: panel.levels.length > index ? panel.levels[index] : -1
                            onEdited: value => panel.editBand(index, value)
                        }
                    }
                }

                // At most one hint. It says what to do next, so it wraps rather than
                // losing its end; the symbol stays beside its first line.
                Row {
                    objectName: "hint"
                    width: parent.width
                    spacing: 6
                    visible: panel.hasHint

                    Icon {
                        y: (hintText.lineCount > 0 ? hintText.height / hintText.lineCount
                                                   : hintText.height) / 2 - height / 2
                        name: panel.hintSymbol
                        size: 10
                        color: panel.hintColor
                    }
                    Text {
                        id: hintText

                        objectName: "hintText"
                        width: parent.width - 16
                        wrapMode: Text.WordWrap
                        text: panel.hintText
                        color: panel.hintColor
                        font.pixelSize: 10
                    }
                }
            }

            Menu {
                id: presetMenu

                property real maxHeight: 200

                objectName: "presetMenu"
                width: presetButton.width
                height: Math.min(implicitHeight, maxHeight)
                palette.window: "#242426"
                palette.base: "#242426"
                palette.button: "#242426"
                palette.windowText: Qt.rgba(1, 1, 1, 0.85)
                palette.text: Qt.rgba(1, 1, 1, 0.85)
                palette.buttonText: Qt.rgba(1, 1, 1, 0.85)
                palette.light: "#3a3a3c"
                palette.midlight: "#48484a"
                palette.mid: "#48484a"
                palette.dark: "#3a3a3c"

                PresetMenuItem {
                    text: Loc.t("eq.custom")
                    checked: panel.manualChecked
                    onTriggered: {
                        panel.chooseManual()
                        presetMenu.close()
                    }
                }
                MenuSeparator {}

                Instantiator {
                    model: panel.presetMenu
                    delegate: PresetMenuItem {
                        required property var modelData
                        text: modelData.title
                        checked: modelData.id === panel.presetId
                        onTriggered: {
                            panel.applyPreset(modelData.id)
                            presetMenu.close()
                        }
                    }
                    onObjectAdded: (index, object) => presetMenu.insertItem(index + 2, object)
                    onObjectRemoved: (index, object) => presetMenu.removeItem(object)
                }
            }
        }
    }

    // A menu entry that shows a check mark when it is the current one and nothing otherwise
    // (no empty box beside the others).
    component PresetMenuItem: MenuItem {
        id: presetItem

        checkable: true
        indicator: Item {
            objectName: "presetCheck"
            x: presetItem.leftPadding - width - 2
            y: presetItem.topPadding + (presetItem.availableHeight - height) / 2
            width: 12
            height: 12
            visible: presetItem.checked

            Icon {
                anchors.centerIn: parent
                name: "checkmark"
                size: 11
                color: Qt.rgba(1, 1, 1, 0.85)
            }
        }
        leftPadding: 22
    }

    component SquareButton: Rectangle {
        id: button

        property string symbol
        property real symbolSize: 10
        property bool symbolBold: false
        property color symbolColor: Qt.rgba(1, 1, 1, 0.75)
        property string help

        signal clicked()

        width: 24
        height: 24
        radius: 7
        color: EqStyle.box

        Icon {
            anchors.centerIn: parent
            name: button.symbol
            size: button.symbolSize + 2
            color: button.symbolColor
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            onClicked: button.clicked()
        }
        IslandToolTip {
            visible: area.containsMouse && button.help.length > 0
            text: button.help
        }
    }

    component Chip: Rectangle {
        id: chip

        property string text
        property bool label: false

        anchors.verticalCenter: parent.verticalCenter
        width: chipText.implicitWidth + 14
        height: chipText.implicitHeight + 6
        radius: 6
        color: EqStyle.box

        Text {
            id: chipText
            anchors.centerIn: parent
            text: chip.text
            color: Qt.rgba(1, 1, 1, chip.label ? 0.7 : 0.75)
            font.pixelSize: chip.label ? 10 : 9
            font.weight: chip.label ? Font.DemiBold : Font.Medium
        }
    }
}
