import QtQuick
import QtQuick.Dialogs
import Nimbrel.Platform
import Nimbrel.Pokemon

// The day's catch journal: counts, a grid of today's species with their catches, and the
// album rewards claimed today. With `exporting` it is the recap picture: no save button and
// at most sixty species.
Item {
    id: today

    property var store: null
    property bool exporting: false
    readonly property alias model: todayModel
    // Read through an untyped reference, so the read of `revision` ties the binding to it.
    readonly property var live: todayModel
    readonly property todayLines info: { today.live.revision; return today.live.view() }

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 16

    PokemonTodayModel {
        id: todayModel
        store: today.store
        exporting: today.exporting
    }

    Column {
        id: column
        x: 8
        y: 8
        width: today.width - 16
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, saveButton.visible ? saveButton.implicitHeight : 0)
            Text {
                id: titleText
                anchors.verticalCenter: parent.verticalCenter
                text: today.info.title
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: "white"
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    objectName: "todayDay"
                    anchors.verticalCenter: parent.verticalCenter
                    text: today.info.day
                    font.pixelSize: 10
                    color: "white"
                }
                PokemonSmallButton {
                    id: saveButton
                    objectName: "saveImageButton"
                    visible: !today.exporting
                    store: today.store
                    text: today.info.saveText
                    onClicked: {
                        const name = todayModel.exportTodayImage()
                        if (name !== "") {
                            saveDialog.selectedFile = name
                            saveDialog.open()
                        }
                    }
                }
            }
        }

        Row {
            spacing: 16
            Repeater {
                model: [
                    { symbol: "checkmark.circle", text: today.info.caught },
                    { symbol: "sparkle", text: today.info.newSpecies },
                    { symbol: "star.fill", text: today.info.shiny }
                ]
                delegate: Row {
                    required property var modelData
                    spacing: 4
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: modelData.symbol
                        size: 11
                        color: "#00c7be"
                    }
                    Text {
                        objectName: "todayCount"
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.text
                        font.pixelSize: 11
                        color: "#00c7be"
                    }
                }
            }
        }

        Text {
            objectName: "todayStartHint"
            visible: text !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: today.info.startHint
            font.pixelSize: 10
            color: "white"
        }

        Grid {
            id: grid
            objectName: "todayGrid"
            width: parent.width
            columns: 6
            columnSpacing: 8
            rowSpacing: 8
            readonly property real cellWidth: Math.max(10, (width - 5 * columnSpacing) / 6)
            Repeater {
                model: today.info.items
                delegate: Column {
                    required property todayItem modelData
                    objectName: "todayItem"
                    width: grid.cellWidth
                    spacing: 3
                    PokemonSprite {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 36
                        height: 36
                        store: today.store
                        speciesID: modelData.speciesID
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.caption
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 8
                        color: "white"
                    }
                }
            }
        }

        Text {
            objectName: "todayNote"
            visible: text !== ""
            text: today.info.note
            font.pixelSize: 9
            color: "white"
        }

        Text {
            objectName: "todayAlbums"
            visible: text !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: today.info.albums
            font.pixelSize: 10
            color: "white"
        }
    }

    FileDialog {
        id: saveDialog
        fileMode: FileDialog.SaveFile
        nameFilters: ["PNG (*.png)"]
        onAccepted: todayModel.saveTodayImage(selectedFile)
        onRejected: todayModel.cancelExport()
    }
}
