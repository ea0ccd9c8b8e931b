import QtQuick
import Nimbrel.Drawing

// A number animation that moves like the given spring (an IslandSprings curve).
NumberAnimation {
    property var curve: IslandSprings.liquid

    duration: curve.duration
    easing.type: Easing.BezierSpline
    easing.bezierCurve: curve.curve
}
