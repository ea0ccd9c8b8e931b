import QtQuick
import Nimbrel.Drawing
import Nimbrel.Island
import Nimbrel.Island.Pager

// The paged nook: one page fills the width, its neighbours wait off to the side. Drag the
// strip, swipe with two fingers or click a dot to change pages. The rules live in
// NookPagerModel; this file lays out, binds and forwards input.
Item {
    id: root

    // The pages, each a list of widget values handed to widgetDelegate untouched.
    property var pages: []
    // The current page; owned by the caller, who stores what pageEdited reports.
    property int page: 0
    // Builds one widget: `required property var modelData` receives {widget, compact}.
    property Component widgetDelegate

    readonly property NookPagerModel model: pager

    signal pageEdited(int page)

    readonly property var spring: IslandSprings.make(pager.springResponse, pager.springDamping)

    // The position on screen: follows the model, with the pager's spring where it says so.
    property real shownPosition: pager.position

    Behavior on shownPosition {
        enabled: pager.animated

        NumberAnimation {
            duration: root.spring.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: root.spring.curve
        }
    }

    NookPagerModel {
        id: pager

        page: root.page
        pageCount: root.pages ? root.pages.length : 0
        width: root.width
        shownPosition: root.shownPosition
        onPageEdited: edited => root.pageEdited(edited)
    }

    Item {
        id: frame

        objectName: "strip"
        width: root.width
        height: root.height
        clip: true

        Item {
            x: pager.shownOffset
            width: root.width * Math.max(1, pager.pageCount)
            height: frame.height

            Repeater {
                model: root.pages

                delegate: Item {
                    id: cell

                    required property int index
                    required property var modelData
                    readonly property var look: pager.cells[index] ?? {}

                    objectName: "cell" + index
                    x: index * root.width
                    width: root.width
                    height: frame.height
                    visible: look.onScreen ?? false
                    z: look.z ?? 0
                    opacity: look.opacity ?? 0
                    scale: look.scale ?? 1
                    // Read by the blur (PageBlur), which comes from its own file: made only
                    // where Qt Quick draws with shaders, so that under the software renderer
                    // the effects' module and the shader compiler it brings are never loaded.
                    readonly property real blurRadius: look.blur ?? 0
                    layer.enabled: (look.blurred ?? false) && GraphicsInfo.api !== GraphicsInfo.Software
                    layer.effect: layer.enabled ? Qt.createComponent("PageBlur.qml") : null

                    Item {
                        anchors.fill: parent
                        clip: true

                        NookPageRow {
                            anchors.fill: parent
                            widgets: cell.modelData
                            widgetDelegate: root.widgetDelegate
                        }
                    }
                }
            }
        }

        DragHandler {
            id: drag

            property real lastTranslation: 0

            target: null
            yAxis.enabled: false
            dragThreshold: pager.dragStart
            onTranslationChanged: {
                if (active) {
                    lastTranslation = translation.x;
                    pager.dragChanged(translation.x);
                }
            }
            onActiveChanged: {
                if (!active)
                    pager.dragEnded(lastTranslation);
            }
        }

        TrackpadSwipe {
            objectName: "swipe"
            anchors.fill: parent
            onSwipe: step => pager.go(step)
        }
    }

    Row {
        objectName: "dots"
        anchors.horizontalCenter: frame.horizontalCenter
        anchors.bottom: frame.bottom
        anchors.bottomMargin: -20
        spacing: 6

        Repeater {
            model: pager.pageCount

            delegate: Rectangle {
                id: dot

                required property int index
                readonly property bool current: pager.cells[index]?.current ?? false

                width: current ? 16 : 6
                height: 6
                radius: 3
                color: Qt.rgba(1, 1, 1, current ? 0.95 : 0.3)

                Behavior on width {
                    NumberAnimation {
                        duration: root.spring.duration
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: root.spring.curve
                    }
                }
                Behavior on color {
                    ColorAnimation {
                        duration: root.spring.duration
                    }
                }

                MouseArea {
                    // The hit area reaches 5 past the capsule on every side.
                    anchors.fill: parent
                    anchors.margins: -5
                    onClicked: pager.goTo(dot.index)
                }
            }
        }
    }
}
