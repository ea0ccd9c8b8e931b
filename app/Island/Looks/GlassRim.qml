import QtQuick
import Nimbrel.Island.Looks

// The glass rim around an island of this item's size: the ring-less outline stroked with a
// light that grows towards the bottom, kept inside the full outline, painted as added
// light (see IslandPainter).
Item {
    id: frame

    property real topRadius: 0
    property real bottomRadius: 0
    property real ringInset: 0
    property real leftRing: 0
    property real rightRing: 0

    IslandSurface {
        x: -bleed
        y: -bleed
        width: frame.width + 2 * bleed
        height: frame.height + 2 * bleed
        topRadius: frame.topRadius
        bottomRadius: frame.bottomRadius
        ringInset: frame.ringInset
        leftRing: frame.leftRing
        rightRing: frame.rightRing
        fillColors: []
        rim: IslandSurface.Glass
    }
}
