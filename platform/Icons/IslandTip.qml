import QtQuick
import QtQuick.Controls
import Nimbrel.Platform

// The help text an IslandToolTip makes: a tool tip placed by IslandTips under its control
// (or above it), between the island's walls, and narrowed there if need be, its text
// wrapping. Drawn in the island's own dark look (the toolkit's default is a light system
// tip).
ToolTip {
    id: tip

    // Sideways place and width come from the natural width alone; the height, which grows
    // as a narrowed text wraps, only moves the tip up or down. (One placement from both
    // would be a loop: narrowing wraps the text, which changes the height it was placed by.)
    readonly property rect across: visible && parent
                                   ? IslandTips.place(parent, implicitWidth, 0)
                                   : Qt.rect(0, 0, implicitWidth, 0)
    readonly property rect placed: visible && parent
                                   ? IslandTips.place(parent, implicitWidth, height)
                                   : Qt.rect(0, 0, implicitWidth, height)

    x: across.x
    y: placed.y
    width: across.width
    padding: 6
    leftPadding: 8
    rightPadding: 8

    contentItem: Text {
        objectName: "tipText"
        text: tip.text
        font.pixelSize: 11
        wrapMode: Text.Wrap
        color: Qt.rgba(1, 1, 1, 0.92)
    }
    background: Rectangle {
        objectName: "tipBackground"
        color: Qt.rgba(0.13, 0.13, 0.14, 1)
        radius: 6
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }
}
