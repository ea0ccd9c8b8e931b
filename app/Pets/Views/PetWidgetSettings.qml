import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Localization
import Nimbrel.Pets
import Nimbrel.SettingsWindow.Controls
import Nimbrel.WidgetSettings
import Nimbrel.Settings

// The pet's pane: the live preview, the switches, look and motion, the installed pets with
// the catalogue, and the clip of the island pet. While a slider is dragged (and briefly after
// the walk switch changes) the island itself opens to show the change.
WidgetSettingsScaffold {
    id: pane

    required property Settings settings
    property int kind
    property var store: PetStore

    readonly property bool ready: settings !== null

    PetPaneModel {
        id: model
        objectName: "petPaneModel"
        settings: pane.settings
    }

    Component.onDestruction: model.leave()

    component SliderRow: Column {
        id: sliderRow
        property string label
        property string valueText
        property real from
        property real to
        property real value
        signal moved(real value)
        width: parent ? parent.width : 300
        spacing: 2
        opacity: !enabled && (!parent || parent.enabled) ? SettingsTheme.disabledOpacity : 1
        Item {
            width: parent.width
            height: 18
            Text {
                text: sliderRow.label
                font.pixelSize: SettingsTheme.bodySize
                color: SettingsTheme.primary
            }
            Text {
                anchors.right: parent.right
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
            onPressedChanged: model.previewWhileEditing(pressed)
        }
    }

    preview: WidgetPreviewBox {
        height: 160
        PetPreview {
            objectName: "petPreview"
            anchors.fill: parent
            store: pane.store
            settings: pane.settings
            model: model
        }
    }

    form: Flickable {
        contentHeight: sections.implicitHeight + 36
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: sections
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 18

            FormSection {
                width: sections.width
                footer: Loc.t("widgets.pet.footer")
                FormRow {
                    label: Loc.t("widgets.pet.enable")
                    Switch {
                        objectName: "petEnable"
                        checked: pane.ready && pane.settings.petEnabled
                        onToggled: pane.settings.petEnabled = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.pet.onSmall")
                    enabled: model.onSmallEnabled
                    Switch {
                        objectName: "petOnSmall"
                        checked: pane.ready && pane.settings.petOnSmall
                        onToggled: pane.settings.petOnSmall = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.pet.onLarge")
                    enabled: model.petControlsEnabled
                    Switch {
                        objectName: "petOnLarge"
                        checked: pane.ready && pane.settings.petOnLarge
                        onToggled: pane.settings.petOnLarge = checked
                    }
                }
                FormRow {
                    label: Loc.t("widgets.pet.walk")
                    enabled: model.petControlsEnabled
                    Switch {
                        objectName: "petWalk"
                        checked: pane.ready && pane.settings.petWalk
                        onToggled: pane.settings.petWalk = checked
                    }
                }
                Text {
                    objectName: "compactHint"
                    visible: model.showsCompactHint
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: Loc.t("widgets.pet.onSmallNeedsCompact")
                    font.pixelSize: 11
                    color: "#ff9f0a"
                }
            }

            FormSection {
                width: sections.width
                header: Loc.t("widgets.pet.appearance")
                footer: Loc.t("widgets.pet.positionNote")
                enabled: model.petControlsEnabled
                SliderRow {
                    objectName: "petSize"
                    label: Loc.t("widgets.pet.size")
                    valueText: model.sizeText
                    from: 0.5
                    to: 1.5
                    value: pane.ready ? pane.settings.petScale : 1
                    onMoved: value => pane.settings.petScale = value
                }
                SliderRow {
                    objectName: "petSpeed"
                    enabled: model.speedEnabled
                    label: Loc.t("widgets.pet.speed")
                    valueText: model.speedText
                    from: 0.25
                    to: 1.75
                    value: pane.ready ? pane.settings.petSpeed : 1
                    onMoved: value => pane.settings.petSpeed = value
                }
                SliderRow {
                    objectName: "petPosition"
                    enabled: model.positionEnabled
                    label: Loc.t("widgets.pet.position")
                    valueText: model.positionText
                    from: 0
                    to: 1
                    value: pane.ready ? pane.settings.petPosX : 0.5
                    onMoved: value => pane.settings.petPosX = value
                }
            }

            FormSection {
                width: sections.width
                header: Loc.format("widgets.pet.installedHeader", [pane.store.installedCount],
                                   Loc.revision)
                PetInstalledStrip {
                    objectName: "petStrip"
                    visible: pane.store.installedCount > 0
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    store: pane.store
                    forMusic: false
                }
                // Installed packs that are too large to use, and why.
                Repeater {
                    model: Localization.revision >= 0 ? pane.store.refusalNotes : []
                    Text {
                        required property string modelData
                        objectName: "petRefusal"
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: modelData
                        font.pixelSize: 12
                        color: SettingsTheme.destructive
                    }
                }
                Text {
                    objectName: "noInstalled"
                    visible: pane.store.installedCount === 0
                    text: Loc.t("widgets.pet.noInstalled")
                    font.pixelSize: 12
                    color: SettingsTheme.secondary
                }
                PetBrowseButton {
                    store: pane.store
                    forMusic: false
                }
            }

            FormSection {
                objectName: "petAnimations"
                width: sections.width
                visible: pane.store.hasSelectedPack && pane.store.clipCount(pane.store.selected) > 1
                header: Loc.t("widgets.pet.animations")
                Text {
                    text: Loc.t("widgets.pet.hoverPreview")
                    font.pixelSize: 11
                    color: SettingsTheme.secondary
                }
                PetClipPicker {
                    width: parent.width
                    store: pane.store
                    packId: pane.store.selected
                    forMusic: false
                }
            }
        }
    }
}
