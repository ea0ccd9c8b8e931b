import QtQuick
import Nimbrel.Drawing
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.FileTray

// One file of the tray: its thumbnail or icon over its name, on a tile whose colour shows
// selection and hover, with the selection mark top left, the remove mark top right and the
// upload badge bottom right. All input goes to the CardMouse laid over it.
Item {
    id: card

    // The row of the tray's cards model.
    required property url url
    required property string fileName
    required property bool selected
    required property bool hovered
    required property bool uploading
    required property bool uploaded
    required property bool failed

    property var tray: null
    property bool uploadEnabled: true
    property Item menuBounds: null

    signal preview()

    readonly property color accent: "#0a84ff"

    width: 76
    height: content.implicitHeight + 14
    scale: hovered ? 1.04 : 1
    Behavior on scale { SpringMotion { curve: IslandSprings.make(0.25, 0.7) } }

    Rectangle {
        objectName: "tile"
        anchors.fill: parent
        radius: 12
        color: card.selected ? Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.3)
                             : Qt.rgba(1, 1, 1, card.hovered ? 0.14 : 0.06)
        border.width: card.selected ? 2 : 0
        border.color: card.accent
    }

    Column {
        id: content

        x: 8
        y: 7
        spacing: 5

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40

            FileThumb {
                id: thumb

                objectName: "thumb"
                anchors.fill: parent
                url: card.url
                corner: 6
            }

            Icon {
                anchors.centerIn: parent
                visible: !thumb.hasPicture && !thumb.hasIcon
                name: thumb.symbol
                size: 34
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }

        Text {
            objectName: "name"
            width: 60
            text: card.fileName
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: 9
            elide: Text.ElideMiddle
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
        }
    }

    // The selection mark.
    Item {
        objectName: "checkMark"
        x: 5
        y: 5
        width: 16
        height: 16
        visible: card.selected || card.hovered

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: card.selected ? card.accent : Qt.rgba(0, 0, 0, 0.5)
            border.width: card.selected ? 0 : 1.5
            border.color: Qt.rgba(1, 1, 1, 0.9)
        }
        Icon {
            anchors.centerIn: parent
            visible: card.selected
            name: "checkmark"
            size: 11
            color: "white"
        }
    }

    // The remove mark.
    Rectangle {
        objectName: "removeMark"
        x: card.width - width - 5
        y: 5
        width: 16
        height: 16
        radius: 8
        visible: card.hovered
        color: Qt.rgba(0, 0, 0, 0.55)

        Icon {
            anchors.centerIn: parent
            name: "xmark"
            size: 10
            color: "white"
        }
    }

    // The upload badge.
    Item {
        objectName: "badge"
        x: card.width - width - 4
        y: card.height - height - 4
        width: 18
        height: 18
        visible: card.uploading || card.uploaded || card.failed

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: card.uploaded ? "#30d158" : card.failed ? "#ff453a" : Qt.rgba(0, 0, 0, 0.45)
        }
        Icon {
            anchors.centerIn: parent
            visible: card.uploaded || card.failed
            name: card.uploaded ? "link" : "exclamationmark.triangle.fill"
            size: 10
            color: "white"
        }
        // The small spinner while the file uploads.
        Rectangle {
            objectName: "spinner"
            anchors.centerIn: parent
            visible: card.uploading
            width: 10
            height: 10
            radius: 5
            color: "transparent"
            border.width: 1.5
            border.color: Qt.rgba(1, 1, 1, 0.35)

            Rectangle {
                width: 3
                height: 3
                radius: 1.5
                x: (parent.width - width) / 2
                y: -0.75
                color: "white"
            }

            RotationAnimator on rotation {
                running: card.uploading && card.visible
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
            }
        }
    }

    CardMouse {
        id: mouse

        objectName: "cardMouse"
        anchors.fill: parent
        url: card.url
        tray: card.tray
        uploadEnabled: card.uploadEnabled
        onPreviewRequested: card.preview()
        onMenuRequested: (position) => menu.openAt(mouse, position)
    }

    HoverHandler { id: tipHover }
    IslandToolTip {
        objectName: "cardHelp"
        visible: tipHover.hovered && !menu.opened
        text: Loc.t("trayfiles.cardTooltip")
        delay: 900
    }

    CardMenu {
        id: menu

        card: mouse
        bounds: card.menuBounds
    }
}
