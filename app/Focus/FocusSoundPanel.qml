import QtQuick
import QtQuick.Controls
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Focus

// The ambient mixer: one row per sound, a round toggle and a volume slider each, under a
// note while the sounds cannot play (no audio output).
Flickable {
    id: sounds

    property var mixer: null
    property color accent: "white"

    contentHeight: rows.implicitHeight + 4
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: rows

        y: 2
        width: sounds.width
        spacing: 12

        Rectangle {
            objectName: "noOutput"
            visible: sounds.mixer !== null && sounds.mixer.outputMissing
            width: rows.width
            height: noOutputText.implicitHeight + 16
            radius: 10
            color: Qt.rgba(1, 0.62, 0.04, 0.16)
            border.width: 1
            border.color: Qt.rgba(1, 0.62, 0.04, 0.5)

            Icon {
                id: noOutputIcon

                x: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "speaker.slash.fill"
                size: 14
                color: "white"
            }
            Text {
                id: noOutputText

                anchors.left: noOutputIcon.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: Loc.t("focus.noAudioOutput")
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: 12
            }
        }

        Repeater {
            model: sounds.mixer ? sounds.mixer.layers : []

            Rectangle {
                id: row

                required property var modelData
                readonly property real volume: sounds.mixer ? (sounds.mixer.volumes[modelData.id] ?? 0) : 0
                readonly property bool on: sounds.mixer !== null && sounds.mixer.onLayers.indexOf(modelData.id) >= 0

                objectName: "sound-" + modelData.id
                width: rows.width
                height: content.implicitHeight + 20
                radius: 12
                color: Qt.rgba(1, 1, 1, on ? 0.1 : 0.05)
                border.width: 1
                border.color: on ? Qt.rgba(sounds.accent.r, sounds.accent.g, sounds.accent.b, 0.6)
                                 : Qt.rgba(1, 1, 1, 0.1)

                Column {
                    id: content

                    x: 12
                    y: 10
                    width: parent.width - 24
                    spacing: 8

                    Row {
                        spacing: 10

                        Rectangle {
                            id: toggle

                            signal clicked()

                            objectName: "toggle"
                            width: 34
                            height: 34
                            radius: 17
                            color: row.on ? sounds.accent : Qt.rgba(1, 1, 1, 0.1)
                            Accessible.role: Accessible.Button
                            Accessible.name: Loc.t(row.modelData.nameKey)
                            onClicked: sounds.mixer.toggle(row.modelData.id)

                            Icon {
                                anchors.centerIn: parent
                                name: row.modelData.icon
                                size: 15
                                color: row.on ? "black" : Qt.rgba(1, 1, 1, 0.85)
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: toggle.clicked()
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: Loc.t(row.modelData.nameKey)
                            color: "white"
                            font.pixelSize: 13
                            font.weight: Font.Medium
                        }
                    }
                    Slider {
                        objectName: "slider"
                        width: parent.width
                        from: 0
                        to: 1
                        value: row.volume
                        palette.highlight: sounds.accent
                        Accessible.name: Loc.t(row.modelData.nameKey)
                        onMoved: sounds.mixer.setVolume(row.modelData.id, value)
                    }
                }
            }
        }
    }
}
