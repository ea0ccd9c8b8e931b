import QtQuick
import Nimbrel.Drawing
import Nimbrel.Music.Player

// The lyric panel: the line being sung with up to two lines before and after it, as many
// as fit the height it is given (three at most when compact). Moving on one line keeps the
// shared rows and restyles them; one row leaves through the top and one comes in below.
Item {
    id: root

    property var music: null
    property bool playing: false
    property bool compact: false

    readonly property alias model: rows

    clip: true

    LyricPanelModel {
        id: rows

        music: root.music
        playing: root.playing
        compact: root.compact
        availableHeight: root.height
        currentRowHeight: currentProbe.implicitHeight
        sideRowHeight: sideProbe.implicitHeight
    }

    Timer {
        interval: rows.period
        running: root.visible
        repeat: true
        onTriggered: rows.tick()
    }

    // Measure the rows the chooser fits: the current line as it would wrap, and one side row.
    Text {
        id: currentProbe

        visible: false
        width: root.width
        text: rows.currentText
        font.pixelSize: root.compact ? 14.5 : 16.5
        font.bold: true
        wrapMode: Text.WordWrap
        maximumLineCount: 2
    }
    Text {
        id: sideProbe

        visible: false
        text: "Ag"
        font.pixelSize: root.compact ? 11.5 : 12.5
        font.weight: Font.DemiBold
    }

    // Rows are keyed by their line: the repeater keeps the rows both blocks share, so they
    // slide and restyle while a new row rises in below.
    Column {
        id: list

        objectName: "rows"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        topPadding: 2
        bottomPadding: 2
        spacing: rows.rowSpacing

        Repeater {
            model: rows

            // A row that leaves rises out through the top while it fades; a copy of it plays
            // that part, since the row itself goes at once.
            onItemRemoved: (index, item) => leaving.createObject(root, {
                x: item.x + list.x,
                y: item.y + list.y,
                width: item.width,
                text: item.text,
                opacity: item.opacity,
                "font.pixelSize": item.font.pixelSize,
                "font.weight": item.font.weight
            })

            delegate: Text {
                id: row

                required property int lineIndex
                required property string lineText
                required property real pointSize
                required property bool bold
                required property real rowOpacity
                required property int maxLines
                required property real minScale

                readonly property bool mayShrink: minScale < 1

                objectName: "row" + lineIndex
                width: list.width
                text: lineText
                color: "white"
                opacity: rowOpacity
                font.pixelSize: pointSize
                font.weight: bold ? Font.Bold : Font.DemiBold
                wrapMode: maxLines > 1 ? Text.WordWrap : Text.NoWrap
                // A row that may shrink gets the height of its lines at full size, at most
                // `maxLines` of them, and the font shrinks (to `minScale`) until the text fits
                // it; beyond that the end is cut. The height holds the line limit there: a
                // line count would stop the fitting.
                maximumLineCount: mayShrink ? 1000 : maxLines
                fontSizeMode: mayShrink ? Text.Fit : Text.FixedSize
                minimumPixelSize: Math.floor(pointSize * minScale)
                height: mayShrink ? Math.min(fullSize.implicitHeight,
                                             maxLines * fullSize.implicitHeight
                                                 / Math.max(1, fullSize.lineCount))
                                  : undefined // its own lines
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft

                Text {
                    id: fullSize

                    visible: false
                    width: row.width
                    text: row.text
                    font.family: row.font.family
                    font.pixelSize: row.pointSize
                    font.weight: row.font.weight
                    wrapMode: row.wrapMode
                }

                Behavior on font.pixelSize { SpringMotion { curve: IslandSprings.make(0.4, 0.85) } }
                Behavior on opacity { SpringMotion { curve: IslandSprings.make(0.4, 0.85) } }
            }
        }

        add: Transition {
            SpringMotion { property: "y"; from: list.height; curve: IslandSprings.make(0.4, 0.85) }
        }
        move: Transition {
            SpringMotion { property: "y"; curve: IslandSprings.make(0.4, 0.85) }
        }
    }

    Component {
        id: leaving

        Text {
            id: ghost

            color: "white"
            elide: Text.ElideRight
            maximumLineCount: 1
            Component.onCompleted: away.start()

            ParallelAnimation {
                id: away

                SpringMotion { target: ghost; property: "y"; to: ghost.y - ghost.height; curve: IslandSprings.make(0.4, 0.85) }
                SpringMotion { target: ghost; property: "opacity"; to: 0; curve: IslandSprings.make(0.4, 0.85) }
                onFinished: ghost.destroy()
            }
        }
    }
}
