import QtQuick
import QtQuick.Controls
import Nimbrel.Island

// The help text an IslandToolTip makes: a tool tip placed by IslandTips under its control
// (or above it), between the island's walls, and narrowed there if need be, its text
// wrapping.
ToolTip {
    id: tip

    readonly property rect placed: visible && parent
                                   ? IslandTips.place(parent, implicitWidth, implicitHeight)
                                   : Qt.rect(0, 0, implicitWidth, implicitHeight)

    delay: 600
    x: placed.x
    y: placed.y
    width: placed.width
}
