import QtQuick
import Nimbrel.SettingsWindow.Controls

// The rounded fill behind a row or button: the accent when `selected`, a faint tint while
// the pointer is over it (only when `hoverEnabled`), else nothing. Put it behind the content and
// let it fill the row; the whole rounded area takes the pointer.
Rectangle {
    id: fill

    property bool selected: false
    property bool hoverEnabled: true
    property real cornerRadius: 8
    readonly property bool hovered: hover.hovered
    readonly property int look: ControlLooks.hoverFill(selected, hoverEnabled, hovered)

    signal tapped()

    radius: cornerRadius
    color: look === ControlLooks.Selected ? SettingsTheme.accent
         : look === ControlLooks.Hovered ? Qt.rgba(0, 0, 0, 0.07) : "transparent"

    Behavior on color {
        ColorAnimation {
            duration: 120
            easing.type: Easing.OutQuad
        }
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: fill.tapped()
    }
}
