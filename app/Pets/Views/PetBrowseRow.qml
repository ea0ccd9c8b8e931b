import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.Pets
import Nimbrel.SettingsWindow.Controls

// One catalogue entry: its picture, name and author, and Get, Retry, Use, In use or a
// spinner as the store says.
Item {
    id: row

    required property var modelData
    property var store: PetStore
    property var browse: null
    property bool forMusic: false
    property var thumbs: PetThumbnailCache

    readonly property int trailing: browse && store && store.revision >= 0
                                    ? browse.trailingOf(modelData.slug) : PetBrowseModel.Get
    readonly property bool hasThumb: thumbs.version >= 0 && thumbs.isCached(modelData.slug)
    readonly property string refusal: store && store.revision >= 0 && Localization.revision >= 0
                                      ? store.refusalText(modelData.slug) : ""

    objectName: "browseRow_" + modelData.slug
    height: 62

    Component.onCompleted: thumbs.load(modelData.slug, modelData.sheet)

    MouseArea {
        anchors.fill: parent
        onClicked: row.store.select(row.modelData.slug, row.forMusic)
    }

    Rectangle {
        id: picture
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.06)

        PetSpriteView {
            anchors.centerIn: parent
            visible: row.hasThumb
            frames: row.hasThumb ? row.thumbs.thumb(row.modelData.slug) : undefined
            size: 34
            playing: false
        }
        Icon {
            anchors.centerIn: parent
            visible: !row.hasThumb && row.thumbs.version >= 0 && row.thumbs.isFailed(row.modelData.slug)
            name: row.browse ? row.browse.kindSymbol(row.modelData.kind) : "pawprint.fill"
            size: 18
            color: SettingsTheme.secondary
        }
    }

    Column {
        anchors.left: picture.right
        anchors.leftMargin: 12
        anchors.right: control.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            elide: Text.ElideRight
            text: row.modelData.name
            font.pixelSize: 13
            font.weight: Font.Medium
            color: SettingsTheme.primary
        }
        Text {
            width: parent.width
            elide: Text.ElideRight
            visible: row.refusal === ""
            text: Loc.format("widgets.pet.byAuthor", [row.modelData.by], Loc.revision)
            font.pixelSize: 11
            color: SettingsTheme.secondary
        }
        // Why a pack was refused, in place of its author.
        Text {
            objectName: "refusal"
            width: parent.width
            visible: row.refusal !== ""
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: row.refusal
            font.pixelSize: 11
            color: SettingsTheme.destructive
        }
    }

    Item {
        id: control
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(56, button.implicitWidth)
        height: 28

        BusyIndicator {
            anchors.centerIn: parent
            width: 22
            height: 22
            visible: row.trailing === PetBrowseModel.Downloading
            running: visible
        }
        Icon {
            objectName: "inUse"
            anchors.centerIn: parent
            visible: row.trailing === PetBrowseModel.InUse
            name: "checkmark.circle.fill"
            color: "#30d158"
            Accessible.name: Loc.t("widgets.pet.using")
        }
        Button {
            id: button
            objectName: "rowButton"
            anchors.centerIn: parent
            visible: row.trailing === PetBrowseModel.Use || row.trailing === PetBrowseModel.Get
                     || row.trailing === PetBrowseModel.Retry
            text: row.trailing === PetBrowseModel.Use ? Loc.t("widgets.pet.use")
                  : row.trailing === PetBrowseModel.Retry ? Loc.t("widgets.pet.retryShort")
                  : Loc.t("widgets.pet.get")
            highlighted: row.trailing !== PetBrowseModel.Use
            onClicked: row.trailing === PetBrowseModel.Use
                       ? row.store.select(row.modelData.slug, row.forMusic)
                       : row.store.download(row.modelData.slug, row.forMusic)
        }
    }

    Rectangle {
        x: 64
        anchors.bottom: parent.bottom
        width: parent.width - 64
        height: 1
        color: SettingsTheme.separator
    }
}
