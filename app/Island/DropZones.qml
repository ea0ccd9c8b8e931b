import QtQuick
import Nimbrel.Localization
import Nimbrel.Music.Player
import Nimbrel.Island.State

// The zones that stand in the open island while files are dragged over it.
Row {
    id: zones

    property NotchViewModel view: null
    property ScreenNotch island: null
    readonly property bool dragging: island !== null && island.dragOver

    leftPadding: 44
    rightPadding: 44
    topPadding: 50
    bottomPadding: 40
    spacing: 12
    opacity: dragging ? 1 : 0
    enabled: dragging

    readonly property int count: view !== null && view.uploadZone ? 2 : 1
    readonly property real zoneWidth: (width - leftPadding - rightPadding - spacing * (count - 1))
                                      / count
    readonly property real zoneHeight: height - topPadding - bottomPadding

    DropZoneView {
        width: zones.zoneWidth
        height: zones.zoneHeight
        title: Loc.t("notchui.dropTray")
        icon: "tray.and.arrow.down.fill"
        accent: "#30b0c7"
        onDropped: (urls) => zones.view.dropOnTray(urls)
    }

    DropZoneView {
        width: zones.zoneWidth
        height: zones.zoneHeight
        visible: zones.count > 1
        title: Loc.t("notchui.dropUpload")
        icon: "link"
        accent: "#af52de"
        opacity: zones.island !== null && zones.island.dragHasImage ? 1 : 0.35
        onDropped: (urls) => zones.view.dropOnUpload(urls)
    }
}
