import QtQuick
import QtQuick.Layouts
import Nimbrel.Agent
import Nimbrel.Localization
import Nimbrel.Settings

// The agent widget. Full mode: a header with the title, a chip per busy state and the token
// total, over a scrolling list of sessions whose times advance every second. Compact mode:
// the chip glyph with a dot and the number of sessions. Display only: it takes no input but
// the list's scrolling.
Item {
    id: view

    property AgentMonitor monitor: null
    property Settings settings: null
    property bool compact: false
    // An AgentSessionList shown in place of the monitor's sessions; null for the live ones.
    property var previewSessions: null

    AgentListModel {
        id: list

        monitor: view.monitor
        sessions: view.previewSessions
        settings: view.settings
    }

    // The panel's timeline: one redraw a second while it shows.
    Timer {
        interval: 1000
        repeat: true
        triggeredOnStart: true
        running: view.visible && !view.compact
        onTriggered: list.now = Date.now() / 1000
    }

    Loader {
        anchors.fill: parent
        sourceComponent: view.compact ? compactMode : fullMode
    }

    Component {
        id: compactMode

        Item {
            id: compactBox

            Column {
                anchors.centerIn: parent
                spacing: 4

                // The glyph gives up size (down to 10) in a tile too low for it over the
                // count, so that it and the room its strokes may take around it (a fifth of
                // its side and 2 more, GlyphBox) stay in the tile; the count keeps its size.
                AgentChipIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: Math.max(10, Math.min(22, (compactBox.height - 4 - countRow.height - 4) / 1.4))
                    color: "white"
                }
                Row {
                    id: countRow

                    objectName: "compactCount"
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 4

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: list.summaryApplies
                        width: 6
                        height: 6
                        radius: 3
                        color: list.summaryColor
                    }
                    Text {
                        text: list.summaryApplies ? list.count : "0"
                        color: list.summaryApplies ? "white" : Qt.rgba(1, 1, 1, 0.5)
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }

    Component {
        id: fullMode

        ColumnLayout {
            spacing: 0

            RowLayout {
                objectName: "header"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 12
                Layout.bottomMargin: 7
                spacing: 6

                AgentChipIcon {
                    size: 14
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
                Text {
                    text: Loc.t("agent.title")
                    color: Qt.rgba(1, 1, 1, 0.9)
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                Item {
                    Layout.fillWidth: true
                }
                // The chips change with every session event: kept in a row of their own,
                // so the layout's items stay the same and it never measures a chip that
                // was just deleted.
                Row {
                    visible: list.chips.length > 0
                    spacing: 6

                    Repeater {
                        model: list.chips

                        Row {
                            objectName: "chip_" + modelData.state
                            spacing: 3

                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 6
                                height: 6
                                radius: 3
                                color: modelData.color
                            }
                            Text {
                                text: modelData.count
                                color: modelData.color
                                font.pixelSize: 10
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
                Text {
                    objectName: "tokenTotal"
                    visible: list.tokenTotal !== ""
                    text: list.tokenTotal
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 10
                    font.weight: Font.Medium
                }
            }

            Text {
                objectName: "empty"
                visible: list.rows.length === 0
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                horizontalAlignment: Text.AlignHCenter
                // A narrow tile's long language wraps the text rather than run past it.
                wrapMode: Text.Wrap
                text: Loc.t("agent.empty")
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 12
            }
            Item {
                visible: list.rows.length === 0
                Layout.fillHeight: true
            }

            Item {
                visible: list.rows.length > 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.bottomMargin: 12

                Flickable {
                    id: flick

                    objectName: "list"
                    anchors.fill: parent
                    clip: true
                    contentWidth: width
                    contentHeight: rows.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    flickableDirection: Flickable.VerticalFlick

                    Column {
                        id: rows

                        width: flick.width - 8

                        Repeater {
                            model: list.rows

                            Column {
                                width: rows.width

                                AgentSessionRow {
                                    width: parent.width
                                    row: modelData
                                }
                                Item {
                                    visible: modelData.divider
                                    width: parent.width
                                    height: 11

                                    Rectangle {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: parent.width
                                        height: 1
                                        color: Qt.rgba(1, 1, 1, 0.08)
                                    }
                                }
                            }
                        }
                        Text {
                            objectName: "more"
                            visible: list.moreText !== ""
                            topPadding: 5
                            text: list.moreText
                            color: Qt.rgba(1, 1, 1, 0.45)
                            font.pixelSize: 10
                        }
                    }
                }
                AgentScrollBar {
                    anchors.top: parent.top
                    anchors.right: parent.right
                    contentTop: -flick.contentY
                    contentHeight: flick.contentHeight
                    viewportHeight: flick.height
                }
            }
        }
    }
}
