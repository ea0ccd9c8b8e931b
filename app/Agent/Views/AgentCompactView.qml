import QtQuick
import QtQuick.Layouts
import Nimbrel.Agent

// What the closed island shows while agents are active: the chip and the number of active
// sessions on the left; on the right a dot in the summary state's colour and a one-line
// summary, which shrinks to half its size before it is cut. Drawn in white; the island
// adds the shadow.
Item {
    id: view

    // The agent monitor (AgentMonitor); null shows no sessions.
    property var monitor: null
    // An AgentSessionList shown in place of the monitor's sessions (previews, sheets).
    property var previewSessions: null

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    AgentListModel {
        id: list

        monitor: view.monitor
        sessions: view.previewSessions
    }

    RowLayout {
        id: row

        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.alignment: Qt.AlignVCenter
            spacing: 5

            AgentChipIcon {
                objectName: "chip"
                size: 15
                color: "white"
            }
            Text {
                objectName: "count"
                text: list.count
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        RowLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.minimumWidth: 0
            spacing: 5

            Rectangle {
                objectName: "summaryDot"
                implicitWidth: 7
                implicitHeight: 7
                radius: 3.5
                color: list.summaryColor
            }
            Text {
                objectName: "summary"
                Layout.preferredWidth: Math.ceil(implicitWidth)
                Layout.minimumWidth: 0
                Layout.fillWidth: true
                Layout.maximumWidth: Math.ceil(implicitWidth)
                text: list.compactText
                color: "white"
                font.pixelSize: 11
                font.weight: Font.Medium
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
                elide: Text.ElideRight
            }
        }
    }
}
