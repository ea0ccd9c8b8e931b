import QtQuick
import QtQuick.Layouts
import Nimbrel.Agent

// One session of the agent panel, from a row of AgentListModel.rows (parts left empty
// there are not shown).
RowLayout {
    id: line

    property var row: ({
        "color": "white", "name": "", "agent": "", "model": "", "activity": "",
        "stateLabel": "", "elapsed": "", "tokens": ""
    })

    spacing: 8

    Rectangle {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 3
        implicitWidth: 8
        implicitHeight: 8
        radius: 4
        color: line.row.color
    }

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 2

        RowLayout {
            Layout.fillWidth: true
            spacing: 5

            Text {
                objectName: "name"
                Layout.fillWidth: true
                Layout.maximumWidth: Math.ceil(implicitWidth)
                Layout.minimumWidth: Math.min(implicitWidth, 24)
                text: line.row.name
                color: "white"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideMiddle
            }
            AgentTag {
                objectName: "agentTag"
                Layout.minimumWidth: implicitWidth
                text: line.row.agent
                tint: Qt.rgba(1, 1, 1, 0.5)
            }
            AgentTag {
                objectName: "modelTag"
                Layout.minimumWidth: implicitWidth
                visible: line.row.model !== ""
                text: line.row.model
                tint: Qt.rgba(0.30, 0.78, 1.00, 0.9)
            }
            Item {
                Layout.fillWidth: true
            }
        }
        Text {
            objectName: "activity"
            Layout.fillWidth: true
            visible: line.row.activity !== ""
            text: line.row.activity
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 10
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.leftMargin: 6
        spacing: 2

        Text {
            objectName: "stateLabel"
            Layout.alignment: Qt.AlignRight
            text: line.row.stateLabel
            color: line.row.color
            font.pixelSize: 10
            font.weight: Font.DemiBold
        }
        Row {
            Layout.alignment: Qt.AlignRight
            spacing: 4

            Text {
                objectName: "elapsed"
                visible: line.row.elapsed !== ""
                text: line.row.elapsed
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 9
                font.weight: Font.Medium
            }
            Text {
                objectName: "tokens"
                visible: line.row.tokens !== ""
                text: line.row.tokens
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 9
                font.weight: Font.Medium
            }
        }
    }
}
