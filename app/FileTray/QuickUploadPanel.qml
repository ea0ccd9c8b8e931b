import QtQuick
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.FileTray

// The island's quick-upload list: a header that turns green once every file has its link,
// over one row per file. The list and everything that changes it belong to the island.
Item {
    id: panel

    property var screen: null // ScreenNotch
    readonly property var list: screen !== null ? screen.quickUploadList : null
    readonly property bool allDone: list !== null && list.allDone

    Row {
        id: header

        width: parent.width
        height: 20
        spacing: 6
        opacity: 0.85

        Icon {
            objectName: "headerIcon"
            anchors.verticalCenter: parent.verticalCenter
            name: panel.allDone ? "checkmark.seal.fill" : "link"
            size: 12
            color: panel.allDone ? "#30d158" : "white"
        }
        Text {
            objectName: "headerTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: panel.allDone ? Loc.t("notchui.quickUploadDone")
                                : Loc.t("notchui.quickUploadTitle")
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        Item {
            width: Math.max(0, header.width - x - close.width)
            height: 1
        }
        IconPill {
            id: close

            objectName: "close"
            anchors.verticalCenter: parent.verticalCenter
            icon: "xmark"
            tint: Qt.rgba(1, 1, 1, 0.55)
            tooltip: Loc.t("notchui.quickUploadClose")
            onClicked: panel.screen.endQuickUpload()
        }
    }

    ListView {
        objectName: "rows"
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: panel.list

        delegate: QuickUploadRow {
            onCopy: (link) => panel.list.copyLink(link)
            onOpenLink: (link) => panel.list.openLink(link)
            onRetry: panel.list.retry(itemId)
        }
    }
}
