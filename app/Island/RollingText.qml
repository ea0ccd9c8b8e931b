import QtQuick
import Nimbrel.Drawing
import Nimbrel.Island

// A line of text that shows a number: a new value rolls in from below while the old one
// leaves upwards and fades, whichever way the number went (counting up), with the spring of
// the change that made it. It draws two plain texts and animates only while it rolls.
Item {
    id: root

    property string text
    property color color: "white"
    property font font
    property int horizontalAlignment: Text.AlignLeft
    property int fontSizeMode: Text.FixedSize
    property int minimumPixelSize: 5
    property int elide: Text.ElideNone
    property int style: Text.Normal
    property color styleColor: "black"
    property var curve: IslandSprings.stepChange
    // The text shown before the last change, on its way out.
    property string leaving

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight
    clip: roll.running

    onTextChanged: {
        if (!current.text.length || current.text === text) {
            current.text = text
            return
        }
        roll.stop()
        leaving = current.text
        current.text = text
        roll.start()
    }
    Component.onCompleted: current.text = text

    component Line: Text {
        width: root.width
        height: root.height
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: root.horizontalAlignment
        color: root.color
        font: root.font
        fontSizeMode: root.fontSizeMode
        minimumPixelSize: root.minimumPixelSize
        elide: root.elide
        style: root.style
        styleColor: root.styleColor
        maximumLineCount: 1
    }

    Line {
        id: old

        objectName: "leavingText"
        text: root.leaving
        visible: roll.running
    }
    Line {
        id: current

        objectName: "currentText"
    }

    ParallelAnimation {
        id: roll

        SpringMotion { target: current; property: "y"; from: root.height * 0.6; to: 0; curve: root.curve }
        SpringMotion { target: current; property: "opacity"; from: 0; to: 1; curve: root.curve }
        SpringMotion { target: old; property: "y"; from: 0; to: -root.height * 0.6; curve: root.curve }
        SpringMotion { target: old; property: "opacity"; from: 1; to: 0; curve: root.curve }
        onFinished: { current.y = 0; current.opacity = 1 }
    }
}
