import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Dialogs
import Nimbrel.Localization
import Nimbrel.Music.Pane
import Nimbrel.Pets
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Settings

// The music pane of the Widgets page: how the artwork and the music effects look, the
// layout, lyrics, the collapsed island's visualiser and where now playing is read from, over
// two live previews. Rules and texts: MusicPaneModel.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind

    MusicPaneModel {
        id: music

        settings: pane.settings
    }

    readonly property bool ready: pane.settings !== null
    readonly property bool musicOn: pane.ready && pane.settings.musicEnabled

    component SliderRow: Column {
        id: sliderRow

        property string label
        property string valueText
        property real from: 0
        property real to: 1
        property real value: 0
        signal moved(real value)

        width: parent ? parent.width : 300
        spacing: 2
        opacity: !enabled && (!parent || parent.enabled) ? SettingsTheme.disabledOpacity : 1

        Item {
            width: parent.width
            height: 18
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: sliderRow.label
                font.pixelSize: SettingsTheme.bodySize
                color: SettingsTheme.primary
            }
            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: sliderRow.valueText
                font.pixelSize: SettingsTheme.bodySize
                color: SettingsTheme.secondary
            }
        }
        Slider {
            width: parent.width
            from: sliderRow.from
            to: sliderRow.to
            value: sliderRow.value
            Accessible.name: sliderRow.label
            onMoved: sliderRow.moved(value)
        }
    }

    component ColorWell: Rectangle {
        id: well

        property color value: "white"
        signal picked(color value)

        width: 44
        height: 22
        radius: 5
        color: well.value
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.2)
        opacity: !enabled && (!parent || parent.enabled) ? SettingsTheme.disabledOpacity : 1

        TapHandler {
            onTapped: dialog.open()
        }
        ColorDialog {
            id: dialog

            selectedColor: well.value
            onAccepted: well.picked(selectedColor)
        }
    }

    component PreviewColumn: Column {
        id: column

        property string title
        default property alias content: board.data

        spacing: 6

        Text {
            width: column.width
            text: column.title
            font.pixelSize: SettingsTheme.captionSize
            font.bold: true
            color: SettingsTheme.secondary
        }
        Rectangle {
            id: board

            width: column.width
            height: 150
            radius: 16
            color: "black"
        }
    }

    preview: Item {
        height: 180

        Row {
            id: previews

            width: parent.width
            spacing: 12

            PreviewColumn {
                width: (previews.width - 12) / 2
                title: Loc.t("common.expanded")

                MusicPreview {
                    x: 14
                    y: 14
                    width: parent.width - 28
                    height: parent.height - 28
                    settings: pane.settings
                    playing: true
                }
            }
            PreviewColumn {
                width: (previews.width - 12) / 2
                title: Loc.t("common.collapsed")

                CollapsedMusicPreview {
                    anchors.fill: parent
                    anchors.margins: 14
                    settings: pane.settings
                }
            }
        }
    }

    form: Flickable {
        contentHeight: sections.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: sections

            x: 20
            y: 20
            width: parent.width - 40
            spacing: 18

            FormSection {
                width: sections.width
                enabled: pane.musicOn
                header: Loc.t("widgets.music.displayHeader")
                footer: Loc.t("widgets.music.artworkSourceNote")

                FormRow {
                    label: Loc.t("widgets.music.artworkStyle")
                    ComboBox {
                        objectName: "artworkStyle"
                        width: 180
                        model: music.artworkStyleChoices
                        textRole: "label"
                        currentIndex: music.artworkStyleIndex
                        Accessible.name: Loc.t("widgets.music.artworkStyle")
                        onActivated: index => music.artworkStyleIndex = index
                    }
                }
                FormRow {
                    label: Loc.t("widgets.music.artworkSource")
                    ComboBox {
                        width: 180
                        model: music.artworkSourceChoices
                        textRole: "label"
                        currentIndex: music.artworkSourceIndex
                        Accessible.name: Loc.t("widgets.music.artworkSource")
                        onActivated: index => music.artworkSourceIndex = index
                    }
                }
                SliderRow {
                    objectName: "spinSpeed"
                    visible: music.showsSpinSpeed
                    label: Loc.t("widgets.music.spinSpeed")
                    valueText: music.spinText
                    from: 0
                    to: 3
                    value: pane.ready ? pane.settings.vinylSpin : 1
                    onMoved: value => pane.settings.vinylSpin = value
                }
                FormRow {
                    label: Loc.t("widgets.music.peekOnTrack")
                    Switch {
                        checked: pane.ready && pane.settings.peekOnTrackChange
                        Accessible.name: Loc.t("widgets.music.peekOnTrack")
                        onToggled: pane.settings.peekOnTrackChange = checked
                    }
                }
            }

            FormSection {
                width: sections.width
                enabled: pane.musicOn
                header: Loc.t("widgets.music.effectHeader")
                footer: music.effectFooter

                FormRow {
                    label: Loc.t("widgets.music.autoColor")
                    Switch {
                        checked: pane.ready && pane.settings.effectColorAuto
                        Accessible.name: Loc.t("widgets.music.autoColor")
                        onToggled: pane.settings.effectColorAuto = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.music.useGradient")
                    Switch {
                        checked: pane.ready && pane.settings.effectGradient
                        Accessible.name: Loc.t("widgets.music.useGradient")
                        onToggled: pane.settings.effectGradient = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.music.colorTitle")
                    Switch {
                        checked: pane.ready && pane.settings.effectColorText
                        Accessible.name: Loc.t("widgets.music.colorTitle")
                        onToggled: pane.settings.effectColorText = checked
                    }
                }
                FormRow {
                    objectName: "color1"
                    label: music.color1Label
                    enabled: pane.ready && !pane.settings.effectColorAuto
                    ColorWell {
                        value: pane.ready ? pane.settings.effectColor : "white"
                        onPicked: value => pane.settings.effectColor = value
                    }
                }
                FormRow {
                    objectName: "color2"
                    visible: music.showsColor2
                    label: Loc.t("widgets.music.color2")
                    ColorWell {
                        value: pane.ready ? pane.settings.effectColor2 : "blue"
                        onPicked: value => pane.settings.effectColor2 = value
                    }
                }
            }

            FormSection {
                width: sections.width
                enabled: pane.musicOn
                header: Loc.t("widgets.music.layoutHeader")

                FormRow {
                    label: Loc.t("widgets.music.showProgress")
                    Switch {
                        checked: pane.ready && pane.settings.showProgressBar
                        Accessible.name: Loc.t("widgets.music.showProgress")
                        onToggled: pane.settings.showProgressBar = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.music.compactProgress")
                    Switch {
                        checked: pane.ready && pane.settings.compactProgressBar
                        Accessible.name: Loc.t("widgets.music.compactProgress")
                        onToggled: pane.settings.compactProgressBar = checked
                    }
                }
                SliderRow {
                    label: Loc.t("widgets.music.extend")
                    valueText: music.extendText
                    from: 0
                    to: 260
                    value: pane.ready ? pane.settings.compactExtend : 130
                    onMoved: value => pane.settings.compactExtend = value
                }
            }

            FormSection {
                width: sections.width
                enabled: pane.musicOn
                header: Loc.t("widgets.music.lyricsHeader")
                footer: Loc.t("widgets.music.lyricsNote")

                FormRow {
                    label: Loc.t("widgets.music.lyricsToggle")
                    Switch {
                        checked: pane.ready && pane.settings.lyricsEnabled
                        Accessible.name: Loc.t("widgets.music.lyricsToggle")
                        onToggled: pane.settings.lyricsEnabled = checked
                    }
                }
            }

            FormSection {
                objectName: "visualizerSection"
                width: sections.width
                visible: pane.musicOn
                header: Loc.t("widgets.music.visualizerHeader")

                FormRow {
                    label: Loc.t("widgets.music.visualizerType")
                    ComboBox {
                        objectName: "visualizerType"
                        width: 180
                        model: music.visualizerChoices
                        textRole: "label"
                        currentIndex: music.visualizerIndex
                        Accessible.name: Loc.t("widgets.music.visualizerType")
                        onActivated: index => music.visualizerIndex = index
                    }
                }
                FormRow {
                    objectName: "gifFile"
                    visible: music.showsGifRows
                    label: Loc.t("widgets.music.gifFile")
                    Row {
                        spacing: 8
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, 150)
                            text: music.gifName
                            elide: Text.ElideMiddle
                            horizontalAlignment: Text.AlignRight
                            color: SettingsTheme.secondary
                        }
                        Button {
                            text: Loc.t("widgets.music.choose")
                            onClicked: gifChooser.open()
                        }
                        Button {
                            visible: music.hasGif
                            text: Loc.t("widgets.music.delete")
                            onClicked: music.clearGif()
                        }
                    }
                }
                SliderRow {
                    visible: music.showsGifRows
                    label: Loc.t("widgets.music.offsetV")
                    valueText: music.offsetVText
                    from: -30
                    to: 30
                    value: pane.ready ? pane.settings.gifVerticalOffset : 0
                    onMoved: value => pane.settings.gifVerticalOffset = value
                }
                SliderRow {
                    visible: music.showsGifRows
                    label: Loc.t("widgets.music.offsetH")
                    valueText: music.offsetHText
                    from: -30
                    to: 30
                    value: pane.ready ? pane.settings.gifHorizontalOffset : 0
                    onMoved: value => pane.settings.gifHorizontalOffset = value
                }
                SliderRow {
                    visible: music.showsGifRows
                    label: Loc.t("widgets.music.zoom")
                    valueText: music.zoomText
                    from: 0.3
                    to: 3
                    value: pane.ready ? pane.settings.gifScale : 1
                    onMoved: value => pane.settings.gifScale = value
                }
                FormRow {
                    visible: music.showsGifRows
                    label: Loc.t("widgets.music.quality")
                    ComboBox {
                        width: 180
                        model: music.gifQualityChoices
                        textRole: "label"
                        currentIndex: music.gifQualityIndex
                        Accessible.name: Loc.t("widgets.music.quality")
                        onActivated: index => music.gifQualityIndex = index
                    }
                }
                // The music pet, apart from the pet that walks on the island.
                Column {
                    objectName: "musicPetRows"
                    visible: music.showsPetRows
                    width: parent.width
                    spacing: 8
                    PetInstalledStrip {
                        objectName: "musicPetStrip"
                        visible: PetStore.installedCount > 0
                        width: parent.width
                        height: visible ? implicitHeight : 0
                        forMusic: true
                    }
                    Text {
                        visible: PetStore.installedCount === 0
                        text: Loc.t("widgets.pet.noInstalled")
                        font.pixelSize: 12
                        color: SettingsTheme.secondary
                    }
                    PetBrowseButton {
                        objectName: "musicPetBrowse"
                        forMusic: true
                    }
                    Text {
                        visible: PetStore.revision >= 0 && PetStore.clipCount(PetStore.musicPackId) > 1
                        text: Loc.t("widgets.pet.animations")
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: SettingsTheme.secondary
                    }
                    PetClipPicker {
                        objectName: "musicPetClips"
                        visible: PetStore.revision >= 0 && PetStore.clipCount(PetStore.musicPackId) > 1
                        width: parent.width
                        packId: PetStore.musicPackId
                        forMusic: true
                    }
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: Loc.t("widgets.pet.musicPetNote")
                        font.pixelSize: 11
                        color: SettingsTheme.secondary
                    }
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.music.sourceHeader")
                footer: Loc.t("widgets.music.sourceFooter")

                FormRow {
                    enabled: pane.musicOn
                    label: Loc.t("widgets.music.source")
                    ComboBox {
                        objectName: "musicSource"
                        // As wide as its longest source, so no source name is cut.
                        implicitContentWidthPolicy: ComboBox.WidestText
                        width: Math.max(220, implicitWidth)
                        model: music.musicSourceChoices
                        textRole: "label"
                        currentIndex: music.musicSourceIndex
                        Accessible.name: Loc.t("widgets.music.source")
                        onActivated: index => music.musicSourceIndex = index
                    }
                }
            }
        }
    }

    FileDialog {
        id: gifChooser

        title: Loc.t("widgets.music.gifFile")
        fileMode: FileDialog.OpenFile
        nameFilters: ["GIF (*.gif *.GIF)"]
        onAccepted: music.chooseGif(selectedFile)
    }
}
