import QtQuick
import QtQuick.Controls
import Nimbrel.Aquarium
import Nimbrel.Localization
import Nimbrel.Platform

// The shop: the wallet, a buy row per species, the two upgrades and a sell row per fish.
// Its rules and texts are AquariumShopModel's; the game refuses what became impossible.
Item {
    id: shopView

    property AquariumGame game: null
    // With a close button in the header (the aquarium view); the settings pane has none.
    property bool closable: false
    signal closeRequested()

    AquariumShopModel {
        id: shop
        // A shop out of sight does not follow the game's every tick.
        game: shopView.visible ? shopView.game : null
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 8
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.86)
        clip: true

        Item {
            id: header
            x: 14
            y: 14
            width: parent.width - 28
            height: Math.max(title.implicitHeight, chip.height)

            Text {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                text: Loc.t("aqua.shop")
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: "white"
            }
            Rectangle {
                id: chip
                objectName: "coinChip"
                anchors.right: closeButton.visible ? closeButton.left : parent.right
                anchors.rightMargin: closeButton.visible ? 8 : 0
                anchors.verticalCenter: parent.verticalCenter
                width: chipRow.implicitWidth + 20
                height: chipRow.implicitHeight + 10
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.1)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 5
                    Text { text: "🪙"; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "shopCoins"
                        text: shop.coinsText
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: "white"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            Icon {
                id: closeButton
                objectName: "shopClose"
                visible: shopView.closable
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "xmark.circle.fill"
                size: 18
                color: Qt.rgba(1, 1, 1, 0.7)
                TapHandler { onTapped: shopView.closeRequested() }
            }
        }

        Flickable {
            anchors.top: header.bottom
            anchors.topMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            x: 14
            width: parent.width - 28
            contentHeight: rows.implicitHeight + 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: rows
                width: parent.width
                spacing: 8

                AquariumSectionHeader { text: Loc.t("aqua.section.buy") }
                Repeater {
                    model: shop.buyRows
                    AquariumShopRow {
                        required property var modelData
                        title: modelData.name
                        subtitle: modelData.subtitle
                        icon: PixelFish { width: 30; height: 22; species: modelData.species }
                        trailing: AquariumPriceButton {
                            objectName: "buy" + modelData.species
                            label: modelData.label
                            enabled: modelData.affordable
                            onClicked: shop.buy(modelData.species)
                        }
                    }
                }

                AquariumSectionHeader { text: Loc.t("aqua.section.upgrade") }
                AquariumShopRow {
                    title: Loc.t("aqua.expand.title")
                    subtitle: shop.expandSubtitle
                    icon: Icon { name: "rectangle.expand.vertical"; size: 18; color: "#32d2e6"; x: 6; y: 2 }
                    trailing: AquariumPriceButton {
                        objectName: "expand"
                        label: shop.expandPrice
                        enabled: shop.canExpand
                        onClicked: shop.upgradeCapacity()
                    }
                }
                AquariumShopRow {
                    title: Loc.t("aqua.auto.title")
                    subtitle: shop.autoCollectSubtitle
                    icon: Icon { name: "sparkles"; size: 18; color: "#ffd60a"; x: 6; y: 2 }
                    trailing: Loader {
                        sourceComponent: shop.autoCollectOwned ? ownedSeal : autoButton
                    }
                }
                Component {
                    id: ownedSeal
                    Icon {
                        objectName: "autoOwned"
                        name: "checkmark.seal.fill"
                        size: 18
                        color: "#30d158"
                        width: 34
                    }
                }
                Component {
                    id: autoButton
                    AquariumPriceButton {
                        objectName: "autoCollect"
                        label: shop.autoCollectPrice
                        enabled: shop.canBuyAutoCollect
                        onClicked: shop.buyAutoCollect()
                    }
                }

                AquariumSectionHeader { objectName: "fleetHeader"; text: shop.fleetHeader }
                Text {
                    objectName: "emptyTank"
                    visible: shop.tankEmpty
                    width: parent.width
                    text: Loc.t("aqua.empty")
                    font.pixelSize: 12
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
                Repeater {
                    model: shop.sellRows
                    AquariumShopRow {
                        required property var modelData
                        required property int index
                        title: modelData.name
                        subtitle: modelData.subtitle
                        icon: PixelFish { width: 30; height: 22; species: modelData.species }
                        trailing: AquariumPriceButton {
                            objectName: "sell" + index
                            label: modelData.label
                            fill: Qt.rgba(1, 0.23, 0.19, 0.7)
                            ink: "white"
                            onClicked: shop.sell(index)
                        }
                    }
                }
            }
        }
    }
}
