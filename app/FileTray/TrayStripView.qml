import QtQuick
import QtQuick.Controls
import Nimbrel.Drawing
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.FileTray

// The tray tab's content: a header with the tray's title, its file count and the selection
// actions, over a horizontally scrolling strip of file cards. Keeps the tray's hovered file
// on the card under the pointer while it is shown.
Item {
    id: strip

    property var tray: null
    property bool uploadEnabled: true
    // The area context menus must stay inside (the island); the strip itself otherwise.
    property Item menuBounds: null

    signal preview(url file)

    readonly property int selectionCount: tray !== null ? tray.selectionCount : 0
    readonly property bool allSelected: tray !== null && tray.allSelected
    // Clear, remove-selected and deselect move the cards with this spring.
    readonly property var stripSpring: IslandSprings.make(0.5, 0.85)

    implicitHeight: column.implicitHeight

    TrayHover {
        id: hover

        tray: strip.tray
    }
    // The hovered file is kept only while the strip is on screen.
    Component.onCompleted: if (visible) hover.start()
    Component.onDestruction: hover.stop()
    onVisibleChanged: visible ? hover.start() : hover.stop()

    HoverHandler {
        onPointChanged: {
            if (hovered)
                hover.pointerAt(strip.mapToGlobal(point.position.x, point.position.y))
        }
        onHoveredChanged: {
            if (!hovered)
                hover.pointerLeft()
        }
    }

    Shortcut {
        sequence: StandardKey.SelectAll
        enabled: strip.tray !== null && strip.visible
        onActivated: strip.tray.selectAll()
    }

    Column {
        id: column

        width: parent.width
        spacing: 8

        Row {
            id: header

            width: parent.width
            height: 20
            spacing: 6

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "tray.full.fill"
                size: 12
                color: Qt.rgba(1, 1, 1, 0.75)
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Loc.t("trayfiles.title")
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }

            Rectangle {
                objectName: "countBadge"
                anchors.verticalCenter: parent.verticalCenter
                width: countText.implicitWidth + 12
                height: countText.implicitHeight + 2
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.15)

                Text {
                    id: countText

                    anchors.centerIn: parent
                    text: strip.tray !== null ? strip.tray.count : 0
                    color: Qt.rgba(1, 1, 1, 0.75)
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }
            }

            Item {
                height: 1
                width: Math.max(0, header.width - x - actions.width)
            }

            Row {
                id: actions

                objectName: "actions"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                // Nothing selected.
                TrayIconButton {
                    objectName: "selectAll"
                    visible: strip.selectionCount === 0
                    icon: "checkmark.circle"
                    tooltip: Loc.t("trayfiles.selectAll")
                    onClicked: strip.tray.selectAll()
                }
                TrayIconButton {
                    objectName: "clear"
                    visible: strip.selectionCount === 0
                    icon: "trash"
                    tooltip: Loc.t("trayfiles.clear")
                    onClicked: strip.tray.clear()
                }

                // A selection.
                Text {
                    objectName: "selectedCount"
                    visible: strip.selectionCount > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: Loc.format("trayfiles.selectedCount", [strip.selectionCount])
                    color: Qt.rgba(1, 1, 1, 0.75)
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
                TrayIconButton {
                    objectName: "uploadSelected"
                    visible: strip.selectionCount > 0 && strip.uploadEnabled
                             && strip.tray.selectionHasImage
                    icon: "arrow.up.circle"
                    tooltip: Loc.t("trayfiles.uploadImages")
                    onClicked: strip.tray.uploadSelected()
                }
                TrayIconButton {
                    objectName: "removeSelected"
                    visible: strip.selectionCount > 0
                    icon: "trash"
                    tooltip: Loc.plural("trayfiles.removeN", strip.selectionCount)
                    onClicked: strip.tray.removeSelected()
                }
                TrayIconButton {
                    objectName: "toggleAll"
                    visible: strip.selectionCount > 0
                    icon: strip.allSelected ? "circle" : "checkmark.circle"
                    tooltip: strip.allSelected ? Loc.t("trayfiles.deselectAll")
                                               : Loc.t("trayfiles.selectAll")
                    onClicked: strip.allSelected ? strip.tray.deselectAll() : strip.tray.selectAll()
                }
                Text {
                    objectName: "deselect"
                    visible: strip.selectionCount > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: Loc.t("trayfiles.deselect")
                    color: deselectHover.hovered ? "white" : Qt.rgba(1, 1, 1, 0.75)
                    font.pixelSize: 11
                    font.weight: Font.DemiBold

                    HoverHandler { id: deselectHover }
                    TapHandler { onTapped: strip.tray.deselectAll() }
                }
            }
        }

        ListView {
            id: cards

            objectName: "cards"
            width: parent.width
            height: 80
            orientation: ListView.Horizontal
            spacing: 10
            clip: false
            boundsBehavior: Flickable.StopAtBounds
            model: strip.tray !== null ? strip.tray.cards : null

            delegate: FileCard {
                y: (cards.height - height) / 2
                tray: strip.tray
                uploadEnabled: strip.uploadEnabled
                menuBounds: strip.menuBounds !== null ? strip.menuBounds : strip
                onPreview: strip.preview(url)
            }

            remove: Transition {
                SpringMotion { property: "opacity"; to: 0; curve: strip.stripSpring }
                SpringMotion { property: "scale"; to: 0.8; curve: strip.stripSpring }
            }
            displaced: Transition {
                SpringMotion { property: "x"; curve: strip.stripSpring }
            }
        }
    }
}
