import QtQuick
import Nimbrel.Island.Looks

// The neon and led rim around an island of this item's size: a blurred wide stroke of the
// colours under a thin one inside the ring-less outline, painted as added light (see
// IslandPainter). `angular` runs the colours round the centre, else leading to trailing.
Item {
    id: frame

    property real topRadius: 0
    property real bottomRadius: 0
    property real ringInset: 0
    property real leftRing: 0
    property real rightRing: 0
    property var colors: []
    property bool angular: false
    // Scales the blurred layer (a dimmed preview).
    property real dim: 1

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
        rim: IslandSurface.Glow
        rimColors: frame.colors
        rimAngular: frame.angular
        dim: frame.dim
    }
}
