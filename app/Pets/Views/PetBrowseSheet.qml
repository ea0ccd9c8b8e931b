import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Fusion
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.Pets
import Nimbrel.SettingsWindow.Controls

// The pet catalogue over the settings window: search, a filter by kind and the packs, each
// with its picture and a control that follows its state in the store.
Popup {
    id: sheet

    property var store: PetStore
    property bool forMusic: false

    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(460, parent.width - 20) : 460
    height: parent ? Math.min(600, parent.height - 20) : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 0
    // Every opening starts with an empty search and the filter All.
    onAboutToShow: {
        browseModel.query = ""
        browseModel.kind = 0
    }

    PetBrowseModel {
        id: browseModel
        store: sheet.store
        forMusic: sheet.forMusic
    }

    background: Rectangle {
        radius: 12
        color: SettingsTheme.window
    }

    contentItem: Column {
        Item {
            width: parent.width
            height: 44
            Text {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                text: Loc.t("widgets.pet.browse")
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: SettingsTheme.primary
            }
            Button {
                objectName: "browseDone"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: Loc.t("bgpicker.done")
                onClicked: sheet.close()
            }
        }

        Rectangle {
            x: 16
            width: parent.width - 32
            height: 34
            radius: 9
            color: Qt.rgba(0, 0, 0, 0.06)
            Icon {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                name: "magnifyingglass"
                color: SettingsTheme.secondary
            }
            TextField {
                objectName: "browseSearch"
                x: 30
                width: parent.width - 60
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: Loc.t("widgets.pet.search")
                placeholderTextColor: SettingsTheme.tertiary
                text: browseModel.query
                background: null
                onTextEdited: browseModel.query = text
            }
            Icon {
                objectName: "browseClear"
                visible: browseModel.showsClear
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                name: "xmark.circle.fill"
                color: SettingsTheme.secondary
                MouseArea {
                    anchors.fill: parent
                    onClicked: browseModel.query = ""
                }
            }
        }

        Item {
            width: parent.width
            height: 48
            PillSwitcher {
                objectName: "browseKinds"
                anchors.centerIn: parent
                items: browseModel.kindItems
                selection: browseModel.kind
                onActivated: tag => browseModel.kind = tag
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: SettingsTheme.separator
        }

        Item {
            width: parent.width
            height: sheet.height - 44 - 34 - 48 - 1

            Text {
                anchors.centerIn: parent
                visible: sheet.store ? sheet.store.catalogEmpty : true
                text: Loc.t("widgets.pet.catalogMissing")
                color: SettingsTheme.secondary
            }

            ListView {
                objectName: "browseList"
                anchors.fill: parent
                clip: true
                visible: sheet.store ? !sheet.store.catalogEmpty : false
                model: browseModel.rows
                ScrollBar.vertical: ScrollBar {}
                delegate: PetBrowseRow {
                    width: ListView.view.width
                    store: sheet.store
                    browse: browseModel
                    forMusic: sheet.forMusic
                }
            }
        }
    }
}
