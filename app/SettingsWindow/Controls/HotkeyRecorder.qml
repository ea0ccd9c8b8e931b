import QtQuick
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.SettingsWindow.Controls

// The key-combination recorder of one re-recordable global hot key: shows its combination;
// a click (or Space) waits for the next combination with Control, Alt or Super, Escape or a
// second click cancels. Rules and writing live in HotkeyRecorderModel.
//
//   HotkeyRecorder { settings: root.settings; slot: HotkeyRecorderModel.Translate }
Item {
    id: root

    property alias settings: recorder.settings
    property alias slot: recorder.slot
    readonly property alias recording: recorder.recording

    implicitWidth: Math.max(96, caption.implicitWidth + 24)
    implicitHeight: caption.implicitHeight + 10
    activeFocusOnTab: true

    HotkeyRecorderModel {
        id: recorder

        onRecordingChanged: if (recording)
            root.forceActiveFocus()
    }

    readonly property bool refused: recorder.error === HotkeyRecorderModel.Taken

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: recorder.recording ? Qt.rgba(0.04, 0.52, 1, 0.15) : Qt.rgba(0.43, 0.43, 0.45, 0.12)
        border.width: recorder.recording || root.activeFocus ? 1.5 : 0
        border.color: root.refused ? SettingsTheme.destructive : SettingsTheme.accent
    }

    Text {
        id: caption

        anchors.centerIn: parent
        text: root.refused ? Loc.t("general.hotkeyTaken")
            : recorder.recording ? Loc.t("general.pressNewCombo") : recorder.label
        font.pixelSize: 13
        font.weight: Font.DemiBold
        font.family: "monospace"
        color: root.refused ? SettingsTheme.destructive
             : recorder.recording ? SettingsTheme.accent : SettingsTheme.primary
    }

    HoverHandler {
        id: hover
    }

    IslandToolTip {
        visible: hover.hovered && !recorder.recording
        text: Loc.t("general.hotkeyHelp")
    }

    TapHandler {
        onTapped: recorder.click()
    }

    // While recording, every key goes to the recorder: the window's own shortcuts (Escape
    // closes the window) must not see it.
    Keys.onShortcutOverride: event => event.accepted = recorder.recording
    Keys.onPressed: event => {
        if (recorder.recording) {
            event.accepted = recorder.keyPressed(event.key, event.modifiers)
        } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Return) {
            recorder.click()
            event.accepted = true
        }
    }
    onActiveFocusChanged: if (!activeFocus)
        recorder.stop()
    Component.onDestruction: recorder.stop()
}
