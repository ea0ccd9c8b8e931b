import QtQuick
import Nimbrel.SettingsWindow.Controls

// The segmented pill control: a row of titled segments on a faint bar, the selected one on
// the accent colour (grey while disabled), the hovered one lightly tinted. `items` are maps
// {tag, title}; the creator binds `selection` and, on `activated(tag)`, writes its selection
// and then does whatever a change means to it. A tap on the selected segment does nothing.
Item {
    id: root

    property var items: []
    property var selection
    property bool fillWidth: false
    readonly property real barR: 8
    readonly property real segR: 6
    // In a fill-width bar every title takes the one size at which the widest fits.
    readonly property int titleSize: fillWidth
        ? ControlLooks.segmentTitleSize(
              ControlLooks.segmentWidth(width, items.length, 0, true),
              Math.max(0, ...items.map(item => titleMetrics.advanceWidth(item.title))))
        : 12

    signal activated(var tag)

    FontMetrics {
        id: titleMetrics

        font.pixelSize: 12
        font.weight: Font.DemiBold
    }

    implicitWidth: row.implicitWidth + 4
    implicitHeight: 30

    PillSelection {
        id: pill

        selection: root.selection
        onActivated: tag => root.activated(tag)
    }

    Rectangle {
        anchors.fill: parent
        radius: root.barR
        color: Qt.rgba(0, 0, 0, 0.08)
    }

    Row {
        id: row

        x: 2
        y: 2

        Repeater {
            model: root.items

            Item {
                id: segment

                required property var modelData
                required property int index
                readonly property int look: ControlLooks.segmentLook(modelData.tag, pill.selection,
                                                                     pill.hovered)

                objectName: "segment" + index
                width: ControlLooks.segmentWidth(root.width, root.items.length, title.implicitWidth,
                                                 root.fillWidth)
                height: 26
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.title

                // The fill belongs to its segment: a new selection's fill springs in while
                // the old one springs out; the pointer's tint comes and goes quickly.
                Rectangle {
                    objectName: "hoverFill"
                    anchors.fill: parent
                    radius: root.segR
                    color: Qt.rgba(0, 0, 0, 0.08)
                    opacity: segment.look === ControlLooks.Hovered ? 1 : 0

                    Behavior on opacity {
                        NumberAnimation {
                            duration: ControlLooks.hoverDuration
                            easing.type: Easing.OutQuad
                        }
                    }
                }

                Rectangle {
                    objectName: "selectedFill"
                    anchors.fill: parent
                    radius: root.segR
                    // Disabled, the selection is grey: white on the dimmed accent would not read.
                    color: root.enabled ? SettingsTheme.accent : Qt.rgba(0, 0, 0, 0.12)
                    opacity: segment.look === ControlLooks.Selected ? 1 : 0

                    Behavior on opacity {
                        NumberAnimation {
                            duration: ControlLooks.selectionDuration
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: ControlLooks.selectionCurve
                        }
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    radius: root.segR
                    color: "transparent"
                    border.width: 2
                    border.color: SettingsTheme.accent
                    visible: segment.activeFocus
                    opacity: 0.5
                }

                Text {
                    id: title

                    objectName: "segmentTitle"
                    anchors.centerIn: parent
                    width: root.fillWidth
                           ? Math.min(implicitWidth, parent.width - 2 * ControlLooks.segmentTitleInset)
                           : implicitWidth
                    text: segment.modelData.title
                    elide: Text.ElideRight
                    font.pixelSize: root.titleSize
                    font.weight: Font.DemiBold
                    color: segment.look === ControlLooks.Selected ? (root.enabled ? "white" : SettingsTheme.primary)
                         : segment.look === ControlLooks.Hovered ? SettingsTheme.primary
                                                                 : SettingsTheme.secondary
                }

                HoverHandler {
                    onHoveredChanged: hovered ? pill.enter(segment.modelData.tag)
                                              : pill.leave(segment.modelData.tag)
                }

                TapHandler {
                    onTapped: pill.tap(segment.modelData.tag)
                }

                Keys.onSpacePressed: pill.tap(modelData.tag)
                Keys.onReturnPressed: pill.tap(modelData.tag)
            }
        }
    }
}
