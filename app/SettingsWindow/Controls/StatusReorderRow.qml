import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.SettingsWindow.Controls

// A row of the status-item list: the item's name (`item.label`) and a switch showing
// `item.on`; the switch keeps its own clicks and reports toggled(on).
ReorderRow {
    id: row

    required property var item
    required property int index

    signal toggled(bool on)

    label: item.label

    Switch {
        objectName: "statusSwitch"
        checked: row.item.on
        scale: 0.8
        onToggled: row.toggled(checked)
        Accessible.name: row.label
    }
}
