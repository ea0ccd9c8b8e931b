import QtQuick
import QtQuick.Controls
import Nimbrel.Drawing
import Nimbrel.Platform
import Nimbrel.Localization

// The round glass close button at the end of the player's controls.
Item {
    id: button

    readonly property bool hovered: hover.hovered

    signal clicked()

    implicitWidth: 28
    implicitHeight: 28
    scale: hovered ? 1.1 : 1
    Behavior on scale {
        SpringMotion { curve: IslandSprings.make(0.3, 0.65) }
    }

    LiquidGlassCircle {
        anchors.fill: parent
    }

    Icon {
        anchors.centerIn: parent
        name: "xmark"
        size: 11
        color: Qt.rgba(1, 1, 1, button.hovered ? 1 : 0.7)
    }

    HoverHandler {
        id: hover
    }

    // The whole circle, and only the circle, takes the click.
    containmentMask: QtObject {
        function contains(point: point): bool {
            const dx = point.x - button.width / 2
            const dy = point.y - button.height / 2
            return dx * dx + dy * dy <= button.width * button.width / 4
        }
    }

    TapHandler {
        onTapped: button.clicked()
    }

    IslandToolTip {
        visible: button.hovered
        text: Loc.t("mediaui.closeVideo")
    }
}
