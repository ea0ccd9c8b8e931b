import QtQuick
import Nimbrel.Weather

// The compact clock: the time on one line in `colors` (none: white; several: a leading-
// to-trailing gradient). It ticks once a second while it is shown.
ClockText {
    id: root

    property bool showSeconds: false
    property bool use24Hour: true

    width: implicitWidth
    height: implicitHeight
    text: clock.text
    pixelSize: 15
    weight: Font.DemiBold
    design: ClockText.Rounded
    minimumScale: 0.4

    MiniClock {
        id: clock

        showSeconds: root.showSeconds
        use24Hour: root.use24Hour
        running: root.visible
    }
}
