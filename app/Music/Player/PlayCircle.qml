import QtQuick
import QtQuick.Controls
import Nimbrel.Platform
import Nimbrel.Localization

// The play/pause button: the symbol in a ringed 30 × 30 circle, with a warning badge at
// its top-trailing corner while the media controls lack their permission.
Item {
    id: control

    property bool playing: false
    property bool warning: false

    signal clicked()
    signal fixRequested()

    implicitWidth: 30
    implicitHeight: 30

    Rectangle {
        anchors.fill: parent
        anchors.margins: 0.75
        radius: width / 2
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.85)
        border.width: 1.5
    }

    Icon {
        objectName: "symbol"
        anchors.centerIn: parent
        name: control.playing ? "pause.fill" : "play.fill"
        size: 14
        color: "white"
    }

    containmentMask: QtObject {
        function contains(point: point): bool {
            const dx = point.x - control.width / 2
            const dy = point.y - control.height / 2
            return dx * dx + dy * dy <= control.width * control.width / 4
        }
    }

    TapHandler {
        onTapped: control.clicked()
    }

    Item {
        objectName: "warningBadge"
        visible: control.warning
        width: 13
        height: 13
        x: control.width - width + 7
        y: -7

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "black"
        }
        Icon {
            anchors.centerIn: parent
            name: "exclamationmark.triangle.fill"
            size: 9
            color: "#ffd60a"
        }
        HoverHandler { id: badgeHover }
        TapHandler { onTapped: control.fixRequested() }
        IslandToolTip {
            visible: badgeHover.hovered
            text: Loc.t("mediaui.axStale")
        }
    }
}
