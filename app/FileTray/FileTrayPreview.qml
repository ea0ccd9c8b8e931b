import QtQuick
import Nimbrel.Localization
import Nimbrel.Music.Player

// A still mock of the zones the open island offers while files are dragged over it: the
// tray and, while the upload zone is on, the upload zone, side by side. Drops on it are
// taken and do nothing.
Row {
    id: preview

    // The zones as FileTrayPaneModel lists them: maps {titleKey, symbol, accent}.
    property var zones: []

    spacing: 10

    Repeater {
        objectName: "zones"
        model: preview.zones

        DropZoneView {
            required property var modelData

            width: (preview.width - preview.spacing * (preview.zones.length - 1))
                   / Math.max(1, preview.zones.length)
            height: preview.height
            title: Loc.t(modelData.titleKey)
            icon: modelData.symbol
            accent: modelData.accent
            dash: [6, 5]
        }
    }
}
