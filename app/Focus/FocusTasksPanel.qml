import QtQuick
import QtQuick.Controls
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Focus

// The room's task list: the add field, the tasks with their check and delete buttons (or
// the empty state), and "clear completed" while some task is done.
Item {
    id: panel

    property var tasks: null
    property var room: null
    property color accent: "white"

    readonly property var list: tasks ? tasks.tasks : []

    function submit() {
        const text = panel.room.takeNewTask()
        panel.tasks.add(text)
    }

    Row {
        id: addRow

        width: parent.width
        spacing: 8

        Rectangle {
            width: parent.width - 44
            height: 36
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.08)

            TextInput {
                id: field

                objectName: "newTask"
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                font.pixelSize: 13
                clip: true
                text: panel.room ? panel.room.newTask : ""
                onTextEdited: panel.room.newTask = text
                onAccepted: panel.submit()
                Accessible.name: Loc.t("focus.tasksAdd")

                Text {
                    visible: field.text.length === 0
                    text: Loc.t("focus.tasksAdd")
                    color: Qt.rgba(1, 1, 1, 0.4)
                    font: field.font
                }
            }
        }
        Rectangle {
            id: addButton

            signal clicked()

            objectName: "addTask"
            width: 36
            height: 36
            radius: 18
            color: panel.accent
            Accessible.role: Accessible.Button
            Accessible.name: Loc.t("focus.tasksAdd")
            onClicked: panel.submit()

            Icon {
                anchors.centerIn: parent
                name: "plus"
                size: 14
                color: "black"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: addButton.clicked()
            }
        }
    }

    Column {
        objectName: "emptyState"
        visible: panel.list.length === 0
        anchors.centerIn: parent
        spacing: 8

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "checklist"
            size: 30
            color: Qt.rgba(1, 1, 1, 0.4)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: Loc.t("focus.tasksEmpty")
            color: Qt.rgba(1, 1, 1, 0.65)
            font.pixelSize: 13
        }
    }

    Flickable {
        id: scroller

        visible: panel.list.length > 0
        anchors.top: addRow.bottom
        anchors.topMargin: 12
        anchors.bottom: clearDone.visible ? clearDone.top : parent.bottom
        anchors.bottomMargin: clearDone.visible ? 12 : 0
        width: parent.width
        contentHeight: taskColumn.implicitHeight + 4
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: taskColumn

            y: 2
            width: scroller.width
            spacing: 8

            Repeater {
                model: panel.list

                Rectangle {
                    id: taskRow

                    required property var modelData
                    required property int index

                    objectName: "task" + index
                    width: taskColumn.width
                    height: Math.max(title.implicitHeight, 24) + 20
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.05)

                    Rectangle {
                        id: check

                        signal clicked()

                        objectName: "check"
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        color: "transparent"
                        Accessible.role: Accessible.CheckBox
                        Accessible.checked: taskRow.modelData.done
                        onClicked: panel.tasks.toggle(taskRow.modelData.id)

                        Icon {
                            anchors.centerIn: parent
                            name: taskRow.modelData.done ? "checkmark.circle.fill" : "circle"
                            size: 18
                            color: taskRow.modelData.done ? panel.accent : Qt.rgba(1, 1, 1, 0.5)
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: check.clicked()
                        }
                    }
                    Text {
                        id: title

                        objectName: "title"
                        anchors.left: check.right
                        anchors.leftMargin: 10
                        anchors.right: remove.left
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: taskRow.modelData.title
                        color: Qt.rgba(1, 1, 1, taskRow.modelData.done ? 0.45 : 1)
                        font.pixelSize: 13
                        font.strikeout: taskRow.modelData.done
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        id: remove

                        signal clicked()

                        objectName: "remove"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        color: "transparent"
                        Accessible.role: Accessible.Button
                        onClicked: panel.tasks.remove(taskRow.modelData.id)

                        Icon {
                            anchors.centerIn: parent
                            name: "xmark"
                            size: 11
                            color: Qt.rgba(1, 1, 1, 0.45)
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: remove.clicked()
                        }
                    }
                }
            }
        }
    }

    Text {
        id: clearDone

        signal clicked()

        objectName: "clearDone"
        visible: panel.tasks !== null && panel.tasks.hasDone
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        text: Loc.t("focus.tasksClearDone")
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 12
        font.weight: Font.Medium
        Accessible.role: Accessible.Button
        onClicked: panel.tasks.clearDone()

        MouseArea {
            anchors.fill: parent
            onClicked: clearDone.clicked()
        }
    }
}
