import QtQuick
import Nimbrel.Localization
import Nimbrel.Music.Visuals
import Nimbrel.Platform

// One service of the empty music widget: the installed app's own icon from the icon theme,
// else a neutral icon of our own, `side` square, that grows and casts a deeper shadow while
// hovered; a tap asks to open the service.
Item {
    id: root

    required property var service
    // The launcher whose services these are: it has the installed apps' icons.
    property var launcher: null
    property real side: 40
    readonly property bool hovered: area.containsMouse
    readonly property bool ownIcon: launcher !== null && service.hasIcon === true
    readonly property real shadowOpacity: hovered ? 0.4 : 0.22

    signal activated()

    implicitWidth: side
    implicitHeight: side

    // The icons: a tile with a note for the first service, discs for the others.
    readonly property var art: ({
        "music": { "top": Qt.rgba(0.97, 0.36, 0.58, 1), "bottom": Qt.rgba(0.96, 0, 0.34, 1),
                   "radius": 9, "symbol": "music.note" },
        "spotify": { "top": Qt.rgba(0.2, 0.78, 0.52, 1), "bottom": Qt.rgba(0.09, 0.52, 0.36, 1),
                     "radius": side / 2, "symbol": "waveform" },
        "youtube": { "top": Qt.rgba(0.98, 0.55, 0.3, 1), "bottom": Qt.rgba(0.85, 0.27, 0.2, 1),
                     "radius": side / 2, "symbol": "play.circle.fill" }
    })[service.id] ?? { "top": "grey", "bottom": "dimgrey", "radius": 9, "symbol": "music.note" }

    Item {
        id: icon

        anchors.fill: parent
        scale: root.hovered ? 1.12 : 1

        Behavior on scale {
            NumberAnimation { duration: 260; easing.type: Easing.OutCubic }
        }

        // The shadow, 2 pt down: deeper and wider while hovered.
        Rectangle {
            objectName: "shadow"
            visible: !root.ownIcon
            x: -spread
            y: 2 - spread
            width: parent.width + 2 * spread
            height: parent.height + 2 * spread
            radius: root.art.radius + spread
            color: "black"
            opacity: root.shadowOpacity
            property real spread: root.hovered ? 2.5 : 1

            Behavior on opacity {
                NumberAnimation { duration: 260; easing.type: Easing.OutCubic }
            }
            Behavior on spread {
                NumberAnimation { duration: 260; easing.type: Easing.OutCubic }
            }
        }

        // An app's own icon casts the shadow of its own shape.
        MusicAppIcon {
            objectName: "iconShadow"
            visible: root.ownIcon
            y: 2
            width: parent.width
            height: parent.height
            launcher: root.launcher
            serviceId: root.service.id
            silhouette: true
            opacity: root.shadowOpacity

            Behavior on opacity {
                NumberAnimation { duration: 260; easing.type: Easing.OutCubic }
            }
        }
        MusicAppIcon {
            objectName: "appIcon"
            visible: root.ownIcon
            anchors.fill: parent
            launcher: root.launcher
            serviceId: root.service.id
        }

        Rectangle {
            objectName: "drawnIcon"
            visible: !root.ownIcon
            anchors.fill: parent
            radius: root.art.radius
            gradient: Gradient {
                GradientStop { position: 0; color: root.art.top }
                GradientStop { position: 1; color: root.art.bottom }
            }

            Icon {
                anchors.centerIn: parent
                name: root.art.symbol
                size: 21
                color: "white"
            }
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()

        IslandToolTip {
            visible: area.containsMouse
            text: Loc.format("layout.openApp", [root.service.name])
        }
    }
}
