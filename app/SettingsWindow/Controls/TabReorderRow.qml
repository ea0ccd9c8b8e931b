import QtQuick
import Nimbrel.SettingsWindow.Controls

// A row of the tool-tab order list: the tab's title (`item.label`).
ReorderRow {
    required property var item
    required property int index

    label: item.label
}
