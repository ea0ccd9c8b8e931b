import QtQuick
import Nimbrel.Localization
import Nimbrel.SettingsWindow.Controls

// The common layout of a widget pane: a band with the live preview, captioned "PREVIEW",
// above a divider and the pane's form, which takes the room below.
//
//   WidgetSettingsScaffold {
//       preview: WidgetPreviewBox { height: 120; … }
//       form: Flickable { … }
//   }
Item {
    id: scaffold

    property Item preview
    property Item form

    Rectangle {
        id: band

        width: parent.width
        height: bandColumn.implicitHeight + 16 + 12
        color: SettingsTheme.material

        Column {
            id: bandColumn

            x: 18
            y: 16
            width: parent.width - 36
            spacing: 10

            Text {
                width: parent.width
                text: Loc.t("common.preview")
                font.pixelSize: SettingsTheme.captionSize
                font.weight: Font.Bold
                color: SettingsTheme.secondary
            }

            Item {
                id: previewSlot

                width: parent.width
                height: scaffold.preview ? scaffold.preview.height : 0
            }
        }
    }

    Rectangle {
        id: divider

        anchors.top: band.bottom
        width: parent.width
        height: 1
        color: SettingsTheme.separator
    }

    Item {
        id: formSlot

        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
    }

    function place(item, slot) {
        if (!item)
            return
        item.parent = slot
        item.width = Qt.binding(() => slot.width)
        if (slot === formSlot)
            item.height = Qt.binding(() => slot.height)
    }

    onPreviewChanged: place(preview, previewSlot)
    onFormChanged: place(form, formSlot)
    Component.onCompleted: {
        place(preview, previewSlot)
        place(form, formSlot)
    }
}
