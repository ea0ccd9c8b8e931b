import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.SettingsWindow.Controls

// A size slider centred on a reference value: the title, the offset from the reference
// (`readout`, worked out by the pane's model) and the slider. It reports the new value with
// moved(value) and the start and end of a drag with editingChanged(editing).
Column {
    id: root

    property string title
    property string readout
    property real value: 0
    property real from: 0
    property real to: 1

    signal moved(real value)
    signal editingChanged(bool editing)

    spacing: 2

    Item {
        width: root.width
        height: caption.implicitHeight

        Text {
            id: caption

            text: root.title
            font.pixelSize: SettingsTheme.bodySize
            color: SettingsTheme.primary
        }

        Text {
            anchors.right: parent.right
            text: root.readout
            font.pixelSize: SettingsTheme.bodySize
            font.family: "monospace"
            color: SettingsTheme.secondary
        }
    }

    Slider {
        id: slider

        width: root.width
        from: root.from
        to: root.to
        value: root.value
        Accessible.name: root.title
        onMoved: root.moved(value)
        onPressedChanged: root.editingChanged(pressed)
    }
}
