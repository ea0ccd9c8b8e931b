import QtQuick
import Nimbrel.Island.State

// Holds the island open (locked) or lets it close with the pointer.
Item {
    id: lock

    property NotchViewModel view: null
    property ScreenNotch island: null
    readonly property bool locked: island !== null && island.locked
    readonly property bool shown: view !== null && view.hoverControls

    width: 26
    height: 26
    opacity: !shown ? 0 : (button.hovered ? 1 : (locked ? 1 : 0.4))
    enabled: shown
    visible: opacity > 0

    RoundButton {
        id: button

        anchors.fill: parent
        icon: lock.locked ? "lock.fill" : "lock.open"
        iconSize: 12
        iconColor: lock.locked ? "#ffd60a" : "white"
        fill: button.hovered || lock.locked ? Qt.rgba(0, 0, 0, 0.5) : "transparent"
        // The shadow's effect is made only while the button shows, and never where Qt
        // Quick draws without shaders (the software renderer), which would drop the button;
        // there its file, and the effects' module, are not even loaded.
        layer.enabled: lock.visible && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: layer.enabled ? Qt.createComponent("LockShadow.qml") : null
        onClicked: lock.view.toggleLock()
    }
}
