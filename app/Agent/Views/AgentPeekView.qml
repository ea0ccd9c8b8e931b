import QtQuick
import QtQuick.Layouts
import Nimbrel.Agent
import Nimbrel.Drawing
import Nimbrel.Localization

// The island's short opening when an agent finishes or waits: a tile tinted in the state's
// colour with its animated glyph, a headline, and a line with the project and the
// conversation's title (each only when known). The headline is never cut: when it is wider
// than its column (a long language, a narrow island) it scrolls like every one-line title.
Item {
    id: view

    // The state's raw name ("waiting", "done", …); the title and project, empty when absent.
    property string agentState: "done"
    property string title
    property string project

    readonly property var lines: AgentStyle.peek(agentState, title, project)
    readonly property color tint: AgentStyle.color(agentState)

    implicitWidth: row.implicitWidth + 40
    implicitHeight: row.implicitHeight + 16

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 13

        AgentTile {
            objectName: "tile"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 42
            implicitHeight: 42
            radius: 11
            color: Qt.rgba(view.tint.r, view.tint.g, view.tint.b, view.tint.a * 0.16)
            borderWidth: 1
            borderColor: Qt.rgba(view.tint.r, view.tint.g, view.tint.b, view.tint.a * 0.30)

            AgentStateIcon {
                anchors.centerIn: parent
                agentState: view.agentState
                size: 24
                color: view.tint
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 6

            MarqueeText {
                objectName: "headline"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                text: Loc.t(view.lines.headlineKey)
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            RowLayout {
                objectName: "secondLine"
                Layout.fillWidth: true
                visible: view.lines.showProject || view.lines.showTitle
                spacing: 6

                AgentFolderIcon {
                    objectName: "folder"
                    visible: view.lines.showProject
                    size: 12
                    color: Qt.rgba(view.tint.r, view.tint.g, view.tint.b, view.tint.a * 0.9)
                }
                Text {
                    objectName: "project"
                    visible: view.lines.showProject
                    // Shares a short line with the title, each cut at its end.
                    Layout.fillWidth: true
                    Layout.preferredWidth: Math.ceil(implicitWidth)
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    Layout.minimumWidth: Math.min(implicitWidth, 40)
                    text: view.project
                    color: Qt.rgba(1, 1, 1, 0.85)
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Rectangle {
                    objectName: "separator"
                    visible: view.lines.showDot
                    implicitWidth: 3
                    implicitHeight: 3
                    radius: 1.5
                    color: Qt.rgba(1, 1, 1, 0.28)
                }
                Text {
                    objectName: "title"
                    visible: view.lines.showTitle
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    Layout.minimumWidth: 0
                    text: view.title
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 12
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Item {
                    Layout.fillWidth: true
                }
            }
        }
    }
}
