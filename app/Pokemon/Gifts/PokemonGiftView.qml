import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Nimbrel.Platform
import Nimbrel.Pokemon

// The gift sheet: the player's own code, then Give (a spare variant to a friend's code),
// Receive (open and accept a gift file) and Outbox (every gift made, saved or shown in its
// folder). Everything it shows comes from the gift sheet model's info; it keeps only the
// page, the chosen variant and the typed code.
Item {
    id: sheet

    property PokemonStore store: null
    property int initialPage: -1
    signal close()

    PokemonGiftSheetModel {
        id: giftSheet
        store: sheet.store
    }

    readonly property pokemonGiftSheet info: giftSheet.info
    property int page: giftSheet.store ? giftSheet.initialPage(initialPage) : 1
    property pokemonGiftVariant selected: giftSheet.initialSelection
    property string recipient: ""
    property string savingGift: ""
    readonly property color accent: Qt.rgba(0.48, 0.90, 0.77, 1)
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.48)
    readonly property color surface: Qt.rgba(1, 1, 1, 0.055)
    readonly property bool hasSelection: selected.exists

    Connections {
        target: sheet.store
        function onPendingGiftChanged() {
            if (sheet.store.pendingGiftID !== "")
                sheet.page = 1
        }
    }

    Column {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 9

        Item {
            width: parent.width
            height: 18
            MouseArea {
                objectName: "giftBack"
                width: backRow.implicitWidth
                height: parent.height
                onClicked: sheet.close()
                Row {
                    id: backRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Icon { name: "chevron.left"; size: 11; color: sheet.accent; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: sheet.info.back; font.pixelSize: 12; color: sheet.accent }
                }
            }
            Text {
                anchors.centerIn: parent
                text: sheet.info.title
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: "white"
            }
        }

        Rectangle {
            width: parent.width
            height: codeRow.implicitHeight + 18
            radius: 9
            color: sheet.surface
            Row {
                id: codeRow
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 9
                spacing: 7
                Text { text: sheet.info.yourCode; font.pixelSize: 10; color: sheet.secondary; anchors.verticalCenter: parent.verticalCenter }
                TextEdit {
                    objectName: "playerCode"
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.info.playerCode
                    readOnly: true
                    selectByMouse: true
                    font.family: "monospace"
                    font.pixelSize: 11
                    color: "white"
                }
            }
            PokemonSmallButton {
                anchors.right: parent.right
                anchors.rightMargin: 9
                anchors.verticalCenter: parent.verticalCenter
                store: sheet.store
                text: sheet.info.copy
                onClicked: sheet.store.copyPlayerCode()
            }
        }

        Row {
            objectName: "pageSwitch"
            spacing: 4
            Repeater {
                model: [sheet.info.give, sheet.info.receive, sheet.info.outbox]
                delegate: Rectangle {
                    required property int index
                    required property string modelData
                    width: (header.width - 8) / 3
                    height: 22
                    radius: 6
                    color: sheet.page === index ? Qt.rgba(1, 1, 1, 0.16) : sheet.surface
                    Text {
                        anchors.centerIn: parent
                        text: modelData
                        font.pixelSize: 10
                        color: "white"
                    }
                    MouseArea { anchors.fill: parent; onClicked: sheet.page = index }
                }
            }
        }
    }

    Flickable {
        id: scroller
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.topMargin: 9
        anchors.bottom: footer.top
        anchors.bottomMargin: footer.height > 0 ? 6 : 0
        clip: true
        contentHeight: pages.implicitHeight + 4
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: pages
            x: 2
            y: 2
            width: scroller.width - 4
            spacing: 10

            // Give
            Column {
                objectName: "givePage"
                visible: sheet.page === 0
                width: parent.width
                spacing: 10
                readonly property var spares: sheet.info.spares
                Text {
                    visible: parent.spares.length === 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: sheet.info.noSpare
                    font.pixelSize: 11
                    color: "white"
                }
                Text {
                    visible: parent.spares.length > 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: sheet.info.askCode
                    font.pixelSize: 10
                    color: sheet.secondary
                }
                ComboBox {
                    id: picker
                    objectName: "sparePicker"
                    visible: parent.spares.length > 0
                    width: parent.width
                    font.pixelSize: 11
                    model: parent.spares
                    textRole: "text"
                    Accessible.name: sheet.info.spareTitle
                    currentIndex: {
                        const list = parent.spares
                        for (let i = 0; i < list.length; ++i) {
                            if (sheet.hasSelection && list[i].speciesID === sheet.selected.speciesID
                                    && list[i].shiny === sheet.selected.shiny)
                                return i
                        }
                        return -1
                    }
                    onActivated: index => sheet.selected = parent.spares[index]
                }
                TextField {
                    objectName: "recipientField"
                    visible: parent.spares.length > 0
                    width: parent.width
                    placeholderText: sheet.info.recipientPlaceholder
                    // The field is light: a grey that reads at 4.5:1 on it.
                    placeholderTextColor: "#6c6c70"
                    font.family: "monospace"
                    font.pixelSize: 12
                    text: sheet.recipient
                    onTextEdited: sheet.recipient = text
                }
                Row {
                    visible: parent.spares.length > 0 && sheet.hasSelection
                    spacing: 12
                    PokemonSprite {
                        width: 60; height: 60
                        store: sheet.store
                        speciesID: sheet.hasSelection ? sheet.selected.speciesID : 0
                        shiny: sheet.hasSelection ? sheet.selected.shiny : false
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Column {
                        spacing: 5
                        anchors.verticalCenter: parent.verticalCenter
                        width: pages.width - 72
                        Text {
                            objectName: "giveSummary"
                            text: sheet.hasSelection && sheet.store
                                  ? (sheet.info, giftSheet.selection(sheet.selected.speciesID, sheet.selected.shiny).remaining) : ""
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                        Text { width: parent.width; wrapMode: Text.Wrap; text: sheet.info.variantKept; font.pixelSize: 9; color: sheet.secondary }
                    }
                }
                Text {
                    visible: parent.spares.length > 0 && sheet.hasSelection
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: sheet.info.deductNote
                    font.pixelSize: 9
                    color: sheet.secondary
                }
                PokemonSmallButton {
                    objectName: "createGift"
                    visible: parent.spares.length > 0 && sheet.hasSelection
                    prominent: true
                    store: sheet.store
                    text: sheet.info.create
                    enabled: sheet.hasSelection && sheet.store !== null
                             && (sheet.info, giftSheet.canCreate(sheet.selected.speciesID, sheet.selected.shiny, sheet.recipient))
                    onClicked: {
                        if (sheet.store.createGiftFor(sheet.selected.speciesID, sheet.selected.shiny, sheet.recipient))
                            sheet.page = 2
                    }
                }
            }

            // Receive
            Column {
                objectName: "receivePage"
                visible: sheet.page === 1
                width: parent.width
                spacing: 10
                PokemonSmallButton {
                    objectName: "openGift"
                    prominent: true
                    store: sheet.store
                    text: sheet.info.open
                    onClicked: openDialog.open()
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: sheet.info.receiveHint
                    font.pixelSize: 10
                    color: sheet.secondary
                }
                Text {
                    objectName: "trustHelp"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: sheet.info.trustHelp
                    font.pixelSize: 9
                    color: sheet.secondary
                }
                Rectangle {
                    id: pendingCard
                    objectName: "pendingCard"
                    readonly property pokemonGiftPending pending: sheet.info.pending
                    visible: sheet.info.hasPending
                    width: parent.width
                    height: pendingRow.implicitHeight + 20
                    radius: 10
                    color: sheet.surface
                    Row {
                        id: pendingRow
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        PokemonSprite {
                            width: 64; height: 64
                            store: sheet.store
                            speciesID: pendingCard.pending.speciesID
                            shiny: pendingCard.pending.shiny
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Column {
                            spacing: 5
                            width: pages.width - 96
                            anchors.verticalCenter: parent.verticalCenter
                            readonly property pokemonGiftPending pending: pendingCard.pending
                            Text { objectName: "pendingName"; text: parent.pending.name; font.pixelSize: 15; font.weight: Font.DemiBold; color: "white" }
                            Text { text: parent.pending.from; font.family: "monospace"; font.pixelSize: 9; color: "white" }
                            Text {
                                objectName: "pendingIssue"
                                visible: parent.pending.issue !== ""
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: parent.pending.issue
                                font.pixelSize: 10
                                color: "orange"
                            }
                            PokemonSmallButton {
                                objectName: "acceptGift"
                                prominent: true
                                store: sheet.store
                                text: sheet.info.accept
                                enabled: parent.pending.canAccept
                                onClicked: sheet.store.acceptPendingGift()
                            }
                        }
                    }
                }
                Text {
                    objectName: "receivedLine"
                    visible: text !== ""
                    text: sheet.info.receivedLine
                    font.pixelSize: 10
                    color: sheet.secondary
                }
            }

            // Outbox
            Column {
                objectName: "outboxPage"
                visible: sheet.page !== 0 && sheet.page !== 1
                width: parent.width
                spacing: 8
                Text {
                    visible: sheet.info.sent.length === 0
                    text: sheet.info.noneSent
                    font.pixelSize: 11
                    color: "white"
                }
                Repeater {
                    model: sheet.info.sent
                    delegate: Rectangle {
                        required property pokemonGiftSent modelData
                        width: pages.width
                        height: 56
                        radius: 9
                        color: sheet.surface
                        PokemonSprite {
                            id: sentSprite
                            x: 9
                            width: 38; height: 38
                            anchors.verticalCenter: parent.verticalCenter
                            store: sheet.store
                            speciesID: modelData.speciesID
                            shiny: modelData.shiny
                        }
                        Column {
                            anchors.left: sentSprite.right
                            anchors.leftMargin: 9
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            Text { text: modelData.name; font.pixelSize: 11; font.weight: Font.Medium; color: "white" }
                            Text { text: modelData.recipient; font.family: "monospace"; font.pixelSize: 9; color: sheet.secondary }
                        }
                        Row {
                            anchors.right: parent.right
                            anchors.rightMargin: 9
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            PokemonSmallButton {
                                prominent: true
                                store: sheet.store
                                text: sheet.info.showInFolder
                                onClicked: sheet.store.showGiftFileInFolder(modelData.id)
                            }
                            PokemonSmallButton {
                                store: sheet.store
                                text: sheet.info.saveFile
                                onClicked: {
                                    sheet.savingGift = modelData.id
                                    saveDialog.selectedFile = modelData.fileName
                                    saveDialog.open()
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Column {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 4
        Text {
            objectName: "enableHint"
            visible: !sheet.info.enabled
            width: parent.width
            wrapMode: Text.Wrap
            text: sheet.info.enableHint
            font.pixelSize: 10
            color: "orange"
        }
        Text {
            objectName: "giftNotice"
            visible: text !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: sheet.store ? sheet.store.giftNotice : ""
            font.pixelSize: 10
            color: sheet.accent
        }
    }

    FileDialog {
        id: openDialog
        fileMode: FileDialog.OpenFile
        nameFilters: ["Pokémon gift (*.pokegift)"]
        onAccepted: sheet.store.previewGiftUrl(selectedFile)
    }
    FileDialog {
        id: saveDialog
        fileMode: FileDialog.SaveFile
        nameFilters: ["Pokémon gift (*.pokegift)"]
        onAccepted: sheet.store.saveGiftFileTo(sheet.savingGift, selectedFile)
    }
}
