import QtQuick
import Nimbrel.Platform

// A symbol drawn from the icon font by its symbol name:
//   Icon { name: "play.fill"; size: 16; color: "white" }
// It occupies a size × size square with the glyph centred in it.
Item {
    id: root

    property string name
    property real size: 16
    property alias color: glyph.color

    implicitWidth: size
    implicitHeight: size

    Text {
        id: glyph

        anchors.centerIn: parent
        text: Fonts.glyph(root.name)
        font.family: Fonts.iconFamily
        font.pixelSize: Math.max(1, Math.round(root.size))
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
