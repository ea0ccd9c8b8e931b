import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.Pets

// Opens the catalogue browser for the island pet or, with `forMusic`, the music pet.
Button {
    id: button

    property bool forMusic: false
    property var store: PetStore
    property alias show: sheet.visible

    objectName: "petBrowseButton"
    text: Loc.t("widgets.pet.browse")
    icon.width: 0
    onClicked: sheet.open()

    PetBrowseSheet {
        id: sheet
        store: button.store
        forMusic: button.forMusic
    }
}
