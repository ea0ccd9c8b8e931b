import QtQuick
import Nimbrel.Localization
import Nimbrel.Water
import Nimbrel.Settings

// The water reminder's peek: the chosen picture (the theme's drop, or a white character
// lifting a drink) with "time to drink" and an encouragement. Side by side in the island,
// stacked (`vertical`) in the settings preview. No controls: it only reminds.
Item {
    id: root

    property Settings settings: null
    property bool vertical: false
    // Pins the characters' motion to a moment (seconds since 2001-01-01 UTC); NaN follows
    // the clock.
    property real time: NaN

    readonly property int peekStyle: day.peekStyle
    readonly property real side: vertical ? 62 : 56

    WaterDay {
        id: day

        settings: root.settings
    }

    Component {
        id: dropBadge
        WaterDropIcon {
            badge: true
            width: root.vertical ? 46 : 42
            height: width
            symbolSize: root.vertical ? 21 : 19
            color: day.accent
        }
    }
    Component {
        id: character
        WaterCharacter {
            width: root.side
            height: root.side
            peekStyle: root.peekStyle
            tint: "white"
            time: root.time
        }
    }

    Loader {
        id: visual

        objectName: "visual"
        x: root.vertical ? (root.width - width) / 2 : 18
        y: root.vertical ? (root.height - width - 8 - texts.height) / 2
                         : (root.height - height) / 2
        sourceComponent: root.peekStyle === 0 ? dropBadge : character
    }

    Column {
        id: texts

        readonly property real sideWidth: Math.max(0, root.width - 18 - visual.width - 13 - 18)

        x: root.vertical ? 0 : visual.x + visual.width + 13
        y: root.vertical ? visual.y + visual.height + 8 : (root.height - height) / 2
        width: root.vertical ? root.width : sideWidth
        spacing: root.vertical ? 3 : 2

        Text {
            objectName: "title"
            width: parent.width
            horizontalAlignment: root.vertical ? Text.AlignHCenter : Text.AlignLeft
            text: Loc.t("water.peekTitle")
            color: "white"
            font.pixelSize: root.vertical ? 14 : 15
            font.weight: Font.DemiBold
            // A long language's title takes a second line rather than losing its end.
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "subtitle"
            width: parent.width
            horizontalAlignment: root.vertical ? Text.AlignHCenter : Text.AlignLeft
            text: Loc.t("water.peekSubtitle")
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: root.vertical ? 11 : 12
            wrapMode: root.vertical ? Text.Wrap : Text.NoWrap
            maximumLineCount: root.vertical ? 2 : 1
            elide: Text.ElideRight
            fontSizeMode: root.vertical ? Text.FixedSize : Text.HorizontalFit
            minimumPixelSize: 9
        }
    }
}
