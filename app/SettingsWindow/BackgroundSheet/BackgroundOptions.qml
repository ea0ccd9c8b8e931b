import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Dialogs
import Nimbrel.BackgroundSheet
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.Scenes
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Settings

// The options of the chosen background under the sheet's swatches: cards of controls and
// the notes under them. Which appear, and what the menus offer, is BackgroundChooser's;
// every control writes the settings (or selects a scene) at once.
Column {
    id: root

    property Settings settings: null
    property var scenes: null
    required property BackgroundChooser chooser

    spacing: 14

    component Card: Rectangle {
        default property alias content: column.data

        width: parent ? parent.width : 0
        height: column.implicitHeight + 22
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.05)

        Column {
            id: column

            x: 14
            y: 11
            width: parent.width - 28
            spacing: 9
        }
    }

    component Note: Text {
        width: parent ? parent.width : 0
        color: SettingsTheme.secondary
        font.pixelSize: SettingsTheme.captionSize
        wrapMode: Text.WordWrap
    }

    component SwitchRow: Item {
        id: row

        property string titleKey
        property bool checked
        signal toggled(bool on)

        width: parent.width
        height: Math.max(label.implicitHeight, toggle.implicitHeight)

        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - toggle.width - 8
            text: Loc.t(row.titleKey)
            color: SettingsTheme.primary
            font.pixelSize: SettingsTheme.bodySize
            wrapMode: Text.WordWrap
        }
        Switch {
            id: toggle

            objectName: row.titleKey
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: row.checked
            Accessible.name: Loc.t(row.titleKey)
            onToggled: row.toggled(checked)
        }
    }

    component MenuRow: Item {
        id: menuRow

        property string titleKey
        property var choices: []
        property int current
        signal picked(int tag)

        width: parent.width
        height: menu.implicitHeight

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Loc.t(menuRow.titleKey)
            color: SettingsTheme.primary
            font.pixelSize: SettingsTheme.bodySize
        }
        ComboBox {
            id: menu

            objectName: menuRow.titleKey
            anchors.right: parent.right
            width: Math.min(200, parent.width / 2)
            model: RowChoices {
                valueField: "tag"
                labelKeyField: "titleKey"
                rows: menuRow.choices
            }
            textRole: "label"
            currentIndex: menuRow.choices.findIndex(c => c.tag === menuRow.current)
            Accessible.name: Loc.t(menuRow.titleKey)
            onActivated: i => menuRow.picked(menuRow.choices[i].tag)
        }
    }

    component Divider: Rectangle {
        width: parent.width
        height: 1
        color: SettingsTheme.separator
    }

    component SubHeading: Text {
        width: parent.width
        color: SettingsTheme.primary
        font.pixelSize: SettingsTheme.bodySize
        font.weight: Font.Medium
    }

    component CharacterGrid: Grid {
        id: grid

        property var characters: []
        property bool winter: false
        property int selected: 0
        signal picked(int tag)

        width: parent.width
        columns: 5
        columnSpacing: 8
        rowSpacing: 8

        Repeater {
            model: grid.characters

            delegate: Item {
                id: cell

                required property var modelData
                readonly property bool current: modelData.tag === grid.selected

                objectName: (grid.winter ? "winter" : "rain") + modelData.tag
                width: (grid.width - 4 * 8) / 5
                height: 60

                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: Qt.rgba(0, 0, 0, 0.06)
                }
                CharacterPicture {
                    anchors.fill: parent
                    anchors.margins: 5
                    winter: grid.winter
                    character: cell.modelData.tag
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: "transparent"
                    border.width: cell.current ? 2.5 : 1
                    border.color: cell.current ? SettingsTheme.accent : Qt.rgba(1, 1, 1, 0.12)
                }
                IslandToolTip {
                    visible: hover.hovered
                    text: Loc.t(cell.modelData.titleKey)
                }
                HoverHandler { id: hover }
                TapHandler { onTapped: grid.picked(cell.modelData.tag) }
            }
        }
    }

    Text {
        objectName: "blurb"
        width: root.width
        text: Loc.t(root.chooser.blurbKey)
        color: SettingsTheme.secondary
        font.pixelSize: SettingsTheme.bodySize
        wrapMode: Text.WordWrap
    }

    Card {
        objectName: "colorCard"
        visible: root.chooser.showsColorCard

        SwitchRow {
            titleKey: "bgpicker.customColor"
            checked: root.settings ? root.settings.islandColorCustom : false
            onToggled: on => root.settings.islandColorCustom = on
        }
        Divider { visible: root.chooser.showsColorSync }
        SwitchRow {
            visible: root.chooser.showsColorSync
            titleKey: "bgpicker.colorSyncMusic"
            checked: root.settings ? root.settings.islandColorSyncMusic : false
            onToggled: on => root.settings.islandColorSyncMusic = on
        }
        Divider { visible: root.chooser.showsColorWell }
        Item {
            objectName: "colorWell"
            visible: root.chooser.showsColorWell
            width: parent.width
            height: 24

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Loc.t(root.chooser.colorLabelKey)
                color: SettingsTheme.primary
                font.pixelSize: SettingsTheme.bodySize
            }
            Rectangle {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 22
                radius: 5
                color: root.settings ? root.settings.islandColor : "black"
                border.width: 1
                border.color: Qt.rgba(0, 0, 0, 0.2)

                TapHandler { onTapped: colorDialog.open() }
                ColorDialog {
                    id: colorDialog

                    selectedColor: root.settings ? root.settings.islandColor : "black"
                    // The colour is opaque: the opacity card sets the transparency.
                    onAccepted: root.settings.islandColor = Qt.rgba(selectedColor.r, selectedColor.g,
                                                                    selectedColor.b, 1)
                }
            }
        }
    }

    Card {
        objectName: "weatherCard"
        visible: root.chooser.showsWeatherCard

        MenuRow {
            titleKey: "bgpicker.weatherStyle"
            choices: root.chooser.weatherStyles
            current: root.chooser.weatherType
            onPicked: tag => root.chooser.weatherType = tag
        }
        Divider { visible: root.chooser.showsDaytime }
        SwitchRow {
            visible: root.chooser.showsDaytime
            titleKey: "bgpicker.daytime"
            checked: root.settings ? root.settings.weatherTestDay : true
            onToggled: on => root.settings.weatherTestDay = on
        }
    }
    Note {
        objectName: "weatherNote"
        visible: root.chooser.showsWeatherCard
        text: Loc.t(root.chooser.weatherNoteKey)
    }

    Card {
        objectName: "seasonCard"
        visible: root.chooser.showsSeasonCard

        MenuRow {
            titleKey: "bgpicker.season"
            choices: root.chooser.seasonTypes
            current: root.chooser.seasonType
            onPicked: tag => root.chooser.seasonType = tag
        }
    }
    Note {
        visible: root.chooser.showsSeasonCard
        text: Loc.t(root.chooser.seasonNoteKey)
    }

    Card {
        objectName: "winterCard"
        visible: root.chooser.showsWinterCard

        SwitchRow {
            titleKey: "bgpicker.winterCharacter"
            checked: root.settings ? root.settings.winterCharacterOn : true
            onToggled: on => root.settings.winterCharacterOn = on
        }
        Divider { visible: root.settings !== null && root.settings.winterCharacterOn }
        SubHeading {
            visible: root.settings !== null && root.settings.winterCharacterOn
            text: Loc.t("bgpicker.chooseCharacter")
        }
        CharacterGrid {
            visible: root.settings !== null && root.settings.winterCharacterOn
            winter: true
            characters: root.chooser.winterCharacters
            selected: root.chooser.winterCharacter
            onPicked: tag => root.chooser.winterCharacter = tag
        }
    }
    Note {
        visible: root.chooser.showsWinterCard
        text: Loc.t("bgpicker.winterCharacterHint")
    }

    Card {
        objectName: "sceneCard"
        visible: root.chooser.showsScenes && root.scenes !== null

        SubHeading { text: Loc.t("bgpicker.videoScene") }

        Grid {
            id: sceneGrid

            objectName: "sceneGrid"
            readonly property real cellWidth: (width - (columns - 1) * 8) / columns

            width: parent.width
            columns: Math.max(1, Math.floor((width + 8) / (86 + 8)))
            columnSpacing: 8
            rowSpacing: 8

            Repeater {
                model: root.chooser.showsScenes ? root.chooser.scenes : []

                delegate: Column {
                    id: cell

                    required property var modelData

                    width: sceneGrid.cellWidth
                    spacing: 5

                    Item {
                        width: parent.width
                        height: 40

                        ScenePoster {
                            anchors.fill: parent
                            slug: cell.modelData.slug
                        }
                        Rectangle {
                            anchors.fill: parent
                            visible: cell.modelData.offersDownload || cell.modelData.downloading
                                     || cell.modelData.failed
                            color: Qt.rgba(0, 0, 0, cell.modelData.downloading || cell.modelData.failed ? 0.45 : 0.4)
                        }
                        Column {
                            anchors.centerIn: parent
                            visible: cell.modelData.downloading
                            spacing: 2

                            BusyIndicator {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 14
                                height: 14
                                running: cell.modelData.downloading
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.modelData.percent
                                color: "white"
                                font.pixelSize: 9
                                font.bold: true
                            }
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: cell.modelData.offersDownload || cell.modelData.failed
                            name: cell.modelData.failed ? "exclamationmark.arrow.triangle.2.circlepath"
                                                        : "arrow.down.circle.fill"
                            size: cell.modelData.failed ? 15 : 20
                            color: "white"
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 9
                            color: "transparent"
                            border.width: cell.modelData.selected ? 2.5 : 1
                            border.color: cell.modelData.selected ? SettingsTheme.accent
                                                                  : Qt.rgba(1, 1, 1, 0.12)
                        }
                    }
                    Text {
                        width: parent.width
                        text: cell.modelData.name
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        color: cell.modelData.selected ? SettingsTheme.primary : SettingsTheme.secondary
                        font.pixelSize: 11
                        font.weight: cell.modelData.selected ? Font.DemiBold : Font.Normal
                    }
                    TapHandler { onTapped: root.chooser.selectScene(cell.modelData.slug) }
                }
            }
        }
    }
    Note {
        visible: root.chooser.showsScenes && root.scenes !== null
        text: Loc.t("bgpicker.videoSceneHint")
    }

    Card {
        objectName: "compactFxCard"
        visible: root.chooser.showsCompactFxCard

        SwitchRow {
            titleKey: "bgpicker.compactWeatherFX"
            checked: root.settings ? root.settings.compactWeatherFX : true
            onToggled: on => root.settings.compactWeatherFX = on
        }
    }
    Note {
        visible: root.chooser.showsCompactFxCard
        text: Loc.t("bgpicker.compactWeatherFXHint")
    }

    Card {
        objectName: "rainCard"
        visible: root.chooser.showsRainCard

        SwitchRow {
            titleKey: "bgpicker.rainCharacter"
            checked: root.settings ? root.settings.islandCharacterOn : true
            onToggled: on => root.settings.islandCharacterOn = on
        }
        Divider { visible: root.settings !== null && root.settings.islandCharacterOn }
        SubHeading {
            visible: root.settings !== null && root.settings.islandCharacterOn
            text: Loc.t("bgpicker.chooseCharacter")
        }
        CharacterGrid {
            visible: root.settings !== null && root.settings.islandCharacterOn
            characters: root.chooser.rainCharacters
            selected: root.chooser.rainCharacter
            onPicked: tag => root.chooser.rainCharacter = tag
        }
    }
    Note {
        visible: root.chooser.showsRainCard
        text: Loc.t("bgpicker.rainCharacterHint")
    }

    Note {
        objectName: "glassNote"
        visible: root.chooser.showsGlassNote
        text: Loc.t("bgpicker.glassNoOpacity")
    }

    Card {
        objectName: "opacityCard"
        visible: root.chooser.showsOpacity

        Item {
            width: parent.width
            height: opacityLabel.implicitHeight

            Text {
                id: opacityLabel

                text: Loc.t("bgpicker.opacity")
                color: SettingsTheme.primary
                font.pixelSize: SettingsTheme.bodySize
            }
            Text {
                objectName: "opacityText"
                anchors.right: parent.right
                text: root.chooser.opacityText
                color: SettingsTheme.secondary
                font.pixelSize: SettingsTheme.bodySize
            }
        }
        Slider {
            objectName: "opacitySlider"
            width: parent.width
            from: 0.4
            to: 1.0
            value: root.settings ? root.settings.opacity : 1
            Accessible.name: Loc.t("bgpicker.opacity")
            onMoved: root.chooser.setOpacity(value)
        }
    }
}
