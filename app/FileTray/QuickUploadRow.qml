import QtQuick
import Nimbrel.Drawing
import Nimbrel.Platform
import Nimbrel.Localization
import Nimbrel.FileTray

// One file of the quick-upload list: its thumbnail, its name and a status line (progress,
// the link with copy and open buttons, or the failure with a retry button).
Item {
    id: row

    // The row of the island's quick-upload list.
    required property string itemId
    required property url url
    required property string fileName
    required property bool uploading
    required property bool done
    required property bool failed
    required property string link
    required property real progress
    required property string percent
    required property int phase

    signal copy(string link)
    signal openLink(string link)
    signal retry()

    property bool copied: false
    property real thumbPop: 0.6

    width: ListView.view ? ListView.view.width : 300
    height: 50

    onDoneChanged: {
        if (done) {
            thumbPop = 1.18
            popBack.restart()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 11
        color: Qt.rgba(1, 1, 1, row.done ? 0.1 : 0.06)
        Behavior on color { ColorAnimation { duration: 250 } }
    }

    Item {
        id: picture

        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        scale: row.thumbPop

        Rectangle {
            // The glow once the link is there.
            anchors.fill: parent
            anchors.margins: -4
            radius: 10
            color: "#30d158"
            opacity: row.done ? 0.25 : 0
        }
        FileThumb {
            id: thumb

            anchors.fill: parent
            url: row.url
            corner: 6
        }
        Icon {
            anchors.centerIn: parent
            visible: !thumb.hasPicture && !thumb.hasIcon
            name: thumb.symbol
            size: 28
            color: Qt.rgba(1, 1, 1, 0.8)
        }
        Rectangle {
            objectName: "thumbBorder"
            anchors.fill: parent
            radius: 6
            color: "transparent"
            border.width: row.done ? 2 : 1.5
            border.color: row.done ? "#30d158" : row.failed ? "#ff9f0a"
                                                            : Qt.rgba(0.75, 0.35, 0.95, 0.6)
        }

        Component.onCompleted: grow.start()
    }

    SpringMotion {
        id: grow

        target: row
        property: "thumbPop"
        to: 1
        curve: IslandSprings.make(0.45, 0.6)
    }
    SpringMotion {
        id: popBack

        target: row
        property: "thumbPop"
        to: 1
        curve: IslandSprings.make(0.4, 0.45)
    }

    Column {
        x: picture.x + picture.width + 9
        width: row.width - x - 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            width: parent.width
            text: row.fileName
            color: Qt.rgba(1, 1, 1, 0.9)
            font.pixelSize: 11
            font.weight: Font.Medium
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }

        // The status line, swapped when the phase changes.
        Item {
            width: parent.width
            height: 22

            Row {
                objectName: "progressLine"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.phase === 0
                spacing: 8

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.parent.width - 38
                    height: 4
                    radius: 2
                    color: Qt.rgba(1, 1, 1, 0.15)

                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(1, row.progress))
                        height: parent.height
                        radius: 2
                        color: "#bf5af2"
                        Behavior on width { NumberAnimation { duration: 200 } }
                    }
                }
                Text {
                    objectName: "percent"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    text: row.percent
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    font.family: "monospace"
                    horizontalAlignment: Text.AlignRight
                }
            }

            Row {
                objectName: "failedLine"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.phase === 2
                spacing: 5

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "exclamationmark.triangle.fill"
                    size: 10
                    color: "#ff9f0a"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.parent.width - 15 - 5 - 24 - 5
                    text: Loc.t("notchui.quickUploadFailed")
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 10
                    elide: Text.ElideRight
                }
                IconPill {
                    objectName: "retry"
                    icon: "arrow.clockwise"
                    tooltip: Loc.t("notchui.quickUploadRetry")
                    onClicked: row.retry()
                }
            }

            Row {
                objectName: "linkLine"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.phase === 1
                spacing: 5

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.parent.width - 2 * 24 - 2 * 5
                    text: row.link
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 10
                    font.family: "monospace"
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
                IconPill {
                    objectName: "copy"
                    icon: row.copied ? "checkmark" : "doc.on.doc"
                    tint: row.copied ? "#30d158" : "white"
                    tooltip: row.copied ? Loc.t("notchui.quickUploadCopied")
                                        : Loc.t("trayfiles.copyLink")
                    onClicked: {
                        row.copy(row.link)
                        row.copied = true
                    }
                }
                IconPill {
                    objectName: "open"
                    icon: "arrow.up.right.square"
                    tooltip: Loc.t("trayfiles.openLink")
                    onClicked: row.openLink(row.link)
                }
            }
        }
    }
}
