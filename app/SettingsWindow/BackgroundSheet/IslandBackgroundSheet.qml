import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.BackgroundSheet
import Nimbrel.Island.Looks
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.Scenes
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Settings

// The island background sheet over the settings window: a title bar with its close
// button, a preview of the chosen background on a closed and on an open island, the
// eight swatches and the chosen background's options. Every choice is written at once;
// closing (the button, Return or Escape) loses nothing.
Popup {
    id: root

    property Settings settings: null
    property var scenes: null
    readonly property BackgroundChooser chooser: chooser

    modal: true
    focus: true
    // Centred over the pane that presents it.
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 480
    height: Math.min(600, parent ? parent.height - 16 : 600)
    padding: 0
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        radius: 12
        color: SettingsTheme.window
        border.width: 1
        border.color: SettingsTheme.separator
    }

    BackgroundChooser {
        id: chooser

        settings: root.settings
        store: root.scenes
    }

    Shortcut {
        enabled: root.opened
        sequences: ["Return", "Enter"]
        onActivated: root.close()
    }

    contentItem: Column {
        spacing: 0

        Item {
            width: root.width
            height: title.implicitHeight + 24

            Text {
                id: title

                x: 18
                anchors.verticalCenter: parent.verticalCenter
                text: Loc.t("bgpicker.title")
                color: SettingsTheme.primary
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Button {
                objectName: "done"
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                text: Loc.t("bgpicker.done")
                highlighted: true
                onClicked: root.close()
            }
        }

        Rectangle {
            width: root.width
            height: 1
            color: SettingsTheme.separator
        }

        Item {
            width: root.width
            height: 176 + 18 + 14

            Rectangle {
                objectName: "previewStage"
                x: 18
                y: 18
                width: parent.width - 36
                height: 176
                radius: 18
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0.2, 0.2, 0.2, 1) }
                    GradientStop { position: 1; color: Qt.rgba(0.06, 0.06, 0.06, 1) }
                }

                Column {
                    anchors.centerIn: parent
                    spacing: 16

                    IslandFace {
                        objectName: "compactFace"
                        settings: root.settings
                        scenes: root.scenes
                        playing: root.visible
                        weatherDay: chooser.wxDay
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 156
                        height: 32
                        bg: chooser.kind
                        topRadius: 8
                        bottomRadius: 14
                        ringInset: 12
                        applyCustom: true
                        weatherCode: chooser.previewWeatherCode
                        animateWeather: root.settings ? root.settings.compactWeatherFX : false
                        showCharacter: false
                    }
                    IslandFace {
                        objectName: "expandedFace"
                        settings: root.settings
                        scenes: root.scenes
                        playing: root.visible
                        weatherDay: chooser.wxDay
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 300
                        height: 96
                        bg: chooser.kind
                        topRadius: 18
                        bottomRadius: 26
                        ringInset: 16
                        applyCustom: true
                        weatherCode: chooser.previewWeatherCode
                        animateWeather: true
                        showCharacter: true
                    }
                }
            }
        }

        Rectangle {
            width: root.width
            height: 1
            color: SettingsTheme.separator
        }

        ScrollView {
            id: scroller

            objectName: "options"
            width: root.width
            height: root.height - y
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn

            Column {
                x: 18
                y: 18
                width: scroller.availableWidth - 36
                spacing: 18

                Grid {
                    id: swatches

                    objectName: "swatches"
                    readonly property real cellWidth: (width - 2 * 12) / 3

                    width: parent.width
                    columns: 3
                    columnSpacing: 12
                    rowSpacing: 12

                    Repeater {
                        model: chooser.kinds

                        delegate: Column {
                            id: swatch

                            required property var modelData
                            readonly property bool current: modelData.tag === chooser.kind

                            objectName: "swatch" + modelData.tag
                            width: swatches.cellWidth
                            spacing: 7

                            Item {
                                width: parent.width
                                height: 56

                                // Inside the swatch's picture, so the column does not lay out
                                // a place for it.
                                IslandToolTip {
                                    visible: swatchHover.hovered
                                    text: Loc.t(chooser.blurbKeyOf(swatch.modelData.tag))
                                }

                                Rectangle {
                                    anchors.fill: parent
                                    radius: 12
                                    gradient: Gradient {
                                        GradientStop { position: 0; color: Qt.rgba(0.18, 0.18, 0.18, 1) }
                                        GradientStop { position: 1; color: Qt.rgba(0.05, 0.05, 0.05, 1) }
                                    }
                                }
                                IslandFace {
                                    anchors.centerIn: parent
                                    settings: root.settings
                                    scenes: root.scenes
                                    weatherDay: chooser.wxDay
                                    width: 78
                                    height: 34
                                    bg: swatch.modelData.tag
                                    topRadius: 7
                                    bottomRadius: 13
                                    ringInset: 11
                                    applyCustom: swatch.current
                                    weatherCode: chooser.swatchWeatherCode
                                    animateWeather: false
                                    showCharacter: false
                                    // A still poster is enough for a swatch.
                                    playing: false
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 12
                                    color: "transparent"
                                    border.width: swatch.current ? 2.5 : 1
                                    border.color: swatch.current ? SettingsTheme.accent : Qt.rgba(1, 1, 1, 0.1)
                                }
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: Loc.t(swatch.modelData.titleKey)
                                color: swatch.current ? SettingsTheme.primary : SettingsTheme.secondary
                                font.pixelSize: 12
                                font.weight: swatch.current ? Font.DemiBold : Font.Normal
                            }
                            HoverHandler { id: swatchHover }
                            TapHandler { onTapped: chooser.choose(swatch.modelData.tag) }
                        }
                    }
                }

                BackgroundOptions {
                    width: parent.width
                    settings: root.settings
                    scenes: root.scenes
                    chooser: chooser
                }

                Item {
                    width: 1
                    height: 4
                }
            }
        }
    }
}
