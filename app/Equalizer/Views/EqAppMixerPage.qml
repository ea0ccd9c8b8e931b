import QtQuick
import QtQuick.Controls
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.Equalizer

// The equaliser panel's second page: every application with audio, its icon, name, a
// volume slider from 0 to 200 %, the percent and a reset button; a notice while the
// equaliser does not run or nothing plays.
Item {
    id: page

    required property EqualizerController controller

    EqAppMixerModel {
        id: mixer
        controller: page.controller
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        spacing: 8

        Row {
            id: header
            spacing: 8
            height: 16

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "app.badge"
                size: 12
                color: Qt.rgba(EqStyle.green.r, EqStyle.green.g, EqStyle.green.b, 0.9)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Loc.t("eq.mixer")
                color: Qt.rgba(1, 1, 1, 0.9)
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }

        Item {
            width: parent.width
            height: parent.height - header.height - parent.spacing

            ListView {
                id: list

                anchors.fill: parent
                visible: mixer.notice === ""
                clip: true
                spacing: 5
                boundsBehavior: Flickable.StopAtBounds
                model: mixer
                delegate: Rectangle {
                    id: row

                    required property int index
                    required property string name
                    required property real volume
                    required property string percent
                    required property bool playing
                    required property string icon
                    required property bool adjusted

                    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                    width: rowContent.implicitWidth + 18
                    height: 28
                    radius: 9
                    color: Qt.rgba(1, 1, 1, 0.05)

                    Row {
                        id: rowContent

                        anchors.centerIn: parent
                        spacing: 8

                        Item {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            opacity: row.playing ? 1 : 0.45

                            Image {
                                anchors.fill: parent
                                visible: row.icon !== ""
                                source: row.icon
                                sourceSize.width: 36
                                sourceSize.height: 36
                                asynchronous: true
                            }
                            Icon {
                                anchors.fill: parent
                                visible: row.icon === ""
                                name: "app.fill"
                                size: 18
                                color: Qt.rgba(1, 1, 1, 0.4)
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 110
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: row.name
                            color: Qt.rgba(1, 1, 1, row.playing ? 0.9 : 0.55)
                            font.pixelSize: 11
                            font.weight: Font.Medium
                        }
                        EqHSlider {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 150
                            height: 16
                            from: 0
                            to: 2
                            knob: 11
                            value: row.volume
                            onMoved: value => mixer.setVolume(row.index, value)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 36
                            horizontalAlignment: Text.AlignRight
                            text: row.percent
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font.pixelSize: 9
                            font.weight: Font.Medium
                        }
                        Item {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14

                            Icon {
                                anchors.centerIn: parent
                                name: "arrow.counterclockwise"
                                size: 10
                                color: Qt.rgba(1, 1, 1, row.adjusted ? 0.6 : 0.2)
                            }
                            MouseArea {
                                id: resetArea
                                anchors.fill: parent
                                hoverEnabled: true
                                onClicked: mixer.resetVolume(row.index)
                            }
                            IslandToolTip {
                                visible: resetArea.containsMouse
                                text: Loc.t("eq.reset")
                            }
                        }
                    }
                }
            }

            Column {
                anchors.centerIn: parent
                width: parent.width
                visible: mixer.notice !== ""
                spacing: 8

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: mixer.noticeSymbol
                    size: 24
                    color: Qt.rgba(1, 1, 1, 0.4)
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: mixer.noticeText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 11
                }
            }
        }
    }
}
