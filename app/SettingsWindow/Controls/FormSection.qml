import QtQuick
import Nimbrel.SettingsWindow.Controls

// One section of a grouped form: an optional header, the rows on a white rounded card, an
// optional footer.
Column {
    id: section

    property string header
    property string footer
    // Off for a section that has only its header and footer to show.
    property bool cardVisible: true
    default property alias rows: group.data

    spacing: 6
    opacity: !enabled && (!parent || parent.enabled) ? SettingsTheme.disabledOpacity : 1

    Text {
        visible: section.header !== ""
        x: 4
        text: section.header
        font.pixelSize: SettingsTheme.captionSize
        font.weight: Font.DemiBold
        color: SettingsTheme.secondary
    }

    Rectangle {
        visible: section.cardVisible
        width: section.width
        height: group.implicitHeight + 20
        radius: 10
        color: SettingsTheme.groupBackground
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.05)

        Column {
            id: group

            x: 14
            y: 10
            width: parent.width - 28
            spacing: 10
        }
    }

    Text {
        visible: section.footer !== ""
        x: 4
        width: section.width - 8
        text: section.footer
        wrapMode: Text.Wrap
        font.pixelSize: SettingsTheme.captionSize
        color: SettingsTheme.secondary
    }
}
