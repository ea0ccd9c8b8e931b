import QtQuick
import Nimbrel.SettingsWindow.Controls

// A row of the nook-order list: the widget's name (`item.label`).
ReorderRow {
    required property var item
    required property int index

    label: item.label
}
