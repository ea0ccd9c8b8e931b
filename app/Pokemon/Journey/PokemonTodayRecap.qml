import QtQuick
import Nimbrel.Pokemon

// The day recap as a picture: the journal 560 points wide on the dark recap colour with a
// 20-point margin, drawn at `pixelScale` device pixels per point and never taller than
// `maxHeight` points.
Item {
    id: recap

    property var store: null
    property real pixelScale: 2
    property real maxHeight: 2400
    readonly property real pointHeight: Math.min(journal.implicitHeight + 40, maxHeight)

    implicitWidth: Math.ceil(600 * pixelScale)
    implicitHeight: Math.ceil(pointHeight * pixelScale)

    Rectangle {
        width: 600
        height: recap.pointHeight
        color: Qt.rgba(0.035, 0.06, 0.08, 1)
        clip: true
        transformOrigin: Item.TopLeft
        scale: recap.pixelScale

        PokemonTodayView {
            id: journal
            x: 20
            y: 20
            width: 560
            store: recap.store
            exporting: true
        }
    }
}
