import QtQuick
import Nimbrel.Localization
import Nimbrel.Music.Visuals

// What the music widget shows when nothing plays: two short lines and one button per
// music service, all centred in the room it is given.
Item {
    id: root

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    readonly property MusicLauncher launcher: MusicLauncher {}

    Column {
        id: column

        anchors.centerIn: parent
        spacing: 10

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 1

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Loc.t("layout.noAppRunning")
                font.pixelSize: 11
                color: Qt.rgba(1, 1, 1, 0.55)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Loc.t("layout.openOnePrompt")
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "white"
            }
        }

        Row {
            objectName: "services"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16

            Repeater {
                model: root.launcher.services

                MusicServiceButton {
                    required property var modelData

                    service: modelData
                    launcher: root.launcher
                    side: 40
                    onActivated: root.launcher.launch(modelData.id)
                }
            }
        }
    }
}
