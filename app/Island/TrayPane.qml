import QtQuick
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.FileTray
import Nimbrel.Settings
import Nimbrel.FileTray as FileTray
import Nimbrel.Island.State

// The file tray pane: the tray's strip, or a note on how to fill it.
Item {
    id: trayPane

    property FileTray.FileTray tray: null
    property Settings settings: null
    property ScreenNotch island: null
    property FileTray.FilePreviewWindow preview: null
    property Item menuBounds: null
    readonly property bool empty: tray === null || tray.files.length === 0

    TrayStripView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: !trayPane.empty
        tray: trayPane.tray
        uploadEnabled: trayPane.settings !== null && trayPane.settings.uploadLinkEnabled
        menuBounds: trayPane.menuBounds
        onPreview: (file) => {
            if (trayPane.preview !== null)
                trayPane.preview.show(file, trayPane.island !== null ? trayPane.island.screenName
                                                                      : "")
        }
    }

    Column {
        anchors.centerIn: parent
        visible: trayPane.empty
        spacing: 8

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "tray"
            size: 28
            color: Qt.rgba(1, 1, 1, 0.5)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Loc.t("notchui.trayEmpty")
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 11
        }
    }
}
