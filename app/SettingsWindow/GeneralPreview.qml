import QtQuick
import Nimbrel.Island.Looks
import Nimbrel.Localization
import Nimbrel.SettingsWindow
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Weather
import Nimbrel.Water
import Nimbrel.SystemControls
import Nimbrel.Tools

// The General tab's live mock: the top of a screen with the collapsed island, the same with
// the expanded island, both scaled to `availW`, and the read-outs of the sizes. Numbers
// come from GeneralPreviewModel; it writes nothing.
Item {
    id: root

    property alias settings: preview.settings
    property alias availW: preview.availW
    // The video scenes the video background shows its poster from (SceneStore).
    property var scenes: null
    readonly property alias model: preview

    // The model holds the settings as a plain QObject, whose members QML tooling cannot see;
    // they are read through this untyped handle.
    readonly property var handedSettings: preview.settings
    readonly property bool islandOn: handedSettings !== null && handedSettings.enabled

    GeneralPreviewModel {
        id: preview
    }

    component MockScreen: Column {
        id: screen

        property string title
        property real boxHeight
        default property alias island: box.data

        width: parent.width
        spacing: 6

        Text {
            width: parent.width
            text: screen.title
            font.pixelSize: 10
            font.weight: Font.Bold
            color: SettingsTheme.secondary
        }

        Rectangle {
            id: box

            width: parent.width
            height: screen.boxHeight
            radius: 16
            clip: true
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Qt.rgba(0.22, 0.22, 0.22, 1)
                }
                GradientStop {
                    position: 1
                    color: Qt.rgba(0.07, 0.07, 0.07, 1)
                }
            }
        }
    }

    component OffLabel: Text {
        anchors.centerIn: parent
        visible: !root.islandOn
        text: Loc.t("common.off")
        font.pixelSize: 10
        color: Qt.rgba(1, 1, 1, 0.5)
    }

    component Springy: NumberAnimation {
        duration: 250
        easing.type: Easing.OutCubic
    }

    Column {
        x: 18
        y: 18
        width: parent.width - 36
        spacing: 16

        Text {
            width: parent.width
            text: Loc.t("common.preview")
            font.pixelSize: SettingsTheme.captionSize
            font.weight: Font.Bold
            color: SettingsTheme.secondary
        }

        MockScreen {
            objectName: "collapsedScreen"
            title: Loc.t("common.collapsed")
            boxHeight: preview.collapsedBoxHeight

            Item {
                id: collapsed

                objectName: "collapsedMock"
                anchors.horizontalCenter: parent.horizontalCenter
                width: preview.collapsedDisplayWidth * preview.collapsedScale
                height: (root.handedSettings ? root.handedSettings.collapsedHeight : 0) * preview.collapsedScale

                Behavior on width {
                    Springy {}
                }
                Behavior on height {
                    Springy {}
                }

                IslandBackground {
                    anchors.fill: parent
                    settings: root.settings
                    scenes: root.scenes
                    topRadius: 9
                    bottomRadius: 18
                    ringInset: 14
                    opacity: root.islandOn ? 1 : 0.25
                }

                // The compact slots, laid out at full size and scaled down with the island.
                Item {
                    visible: preview.compactPreview
                    anchors.centerIn: parent
                    width: preview.collapsedDisplayWidth
                    height: root.handedSettings ? root.handedSettings.collapsedHeight : 0
                    scale: preview.collapsedScale
                    opacity: root.islandOn ? 1 : 0.25

                    Loader {
                        anchors.left: parent.left
                        anchors.leftMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: root.slotViews[preview.leftSlotView] ?? null
                    }

                    Loader {
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: root.slotViews[preview.rightSlotView] ?? null
                    }
                }

                OffLabel {}
            }
        }

        MockScreen {
            objectName: "expandedScreen"
            title: Loc.t("common.expanded")
            boxHeight: preview.expandedBoxHeight

            Item {
                objectName: "expandedMock"
                anchors.horizontalCenter: parent.horizontalCenter
                width: preview.expandedWidth * preview.expandedScale
                height: 216 * preview.expandedScale

                Behavior on width {
                    Springy {}
                }

                IslandBackground {
                    anchors.fill: parent
                    settings: root.settings
                    scenes: root.scenes
                    topRadius: 22
                    bottomRadius: 30
                    ringInset: 16
                    open: true
                    opacity: root.islandOn ? 1 : 0.25
                }

                // What the open island shows below its header: the nook's first page,
                // laid out at full size and scaled down with the island.
                Item {
                    objectName: "expandedContent"
                    anchors.centerIn: parent
                    width: preview.expandedWidth
                    height: 216
                    scale: preview.expandedScale
                    opacity: root.islandOn ? 1 : 0.25

                    LayoutPreview {
                        x: 24
                        y: 64
                        width: parent.width - 48
                        bare: true
                        active: preview.nookPage
                    }
                }

                OffLabel {}
            }
        }

        Column {
            width: parent.width
            spacing: 6

            Repeater {
                model: preview.stats

                Item {
                    required property var modelData

                    width: parent.width
                    height: label.implicitHeight

                    Text {
                        id: label

                        text: Loc.t(parent.modelData.labelKey)
                        font.pixelSize: 11
                        color: SettingsTheme.secondary
                    }

                    Text {
                        anchors.right: parent.right
                        text: parent.modelData.value
                        font.pixelSize: 11
                        color: SettingsTheme.primary
                    }
                }
            }
        }
    }

    readonly property var slotViews: ({
        "MiniClockView": slotClock,
        "MiniBatteryView": slotBattery,
        "MiniWeatherView": slotWeather,
        "MiniWaterView": slotWater,
        "MiniTickerView": slotTicker,
        "MiniSystemMonitorView": slotMonitor
    })

    Component {
        id: slotClock
        MiniClockView {
            colors: ["white"]
            showSeconds: root.settings ? root.settings.clockShowSeconds : false
            use24Hour: root.settings ? root.settings.clock24Hour : true
        }
    }
    Component {
        id: slotBattery
        MiniBatteryView {
            colors: ["white"]
        }
    }
    Component {
        id: slotWeather
        MiniWeatherView {}
    }
    Component {
        id: slotWater
        MiniWaterView {
            settings: root.settings
        }
    }
    Component {
        id: slotTicker
        MiniTickerView {
            currency: root.settings ? root.settings.tickerCurrency : 0
        }
    }
    Component {
        id: slotMonitor
        MiniSystemMonitorView {}
    }
}
