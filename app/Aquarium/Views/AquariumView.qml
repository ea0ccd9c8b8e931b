import QtQuick
import Nimbrel.Aquarium
import Nimbrel.Localization
import Nimbrel.Platform

// The playable aquarium: the interactive tank in a rounded card, the wallet and the fish
// count on top, feed and shop at the bottom, the time-away banner, and the shop sliding up
// over the tank. While it is on screen the game drops coins to tap instead of earning in
// the background.
Item {
    id: view

    property AquariumGame game: null

    clip: true

    AquariumViewModel {
        id: model
        objectName: "aquariumViewModel"
        game: view.game
        shown: view.visible && view.Window.window !== null && view.Window.window.visible
    }

    SwimmingTank {
        anchors.fill: parent
        game: view.game
        interactive: true
        cornerRadius: 18
    }

    // The wallet.
    Rectangle {
        objectName: "coinBadge"
        x: 12
        y: 12
        width: badgeRow.implicitWidth + 22
        height: badgeRow.implicitHeight + 12
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.34)
        Row {
            id: badgeRow
            anchors.centerIn: parent
            spacing: 6
            Rectangle {
                width: 16
                height: 16
                radius: 8
                anchors.verticalCenter: parent.verticalCenter
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(1.0, 0.92, 0.45, 1) }
                    GradientStop { position: 1; color: Qt.rgba(0.92, 0.66, 0.1, 1) }
                }
                Icon {
                    anchors.centerIn: parent
                    name: "dollarsign"
                    size: 8
                    color: Qt.rgba(0.55, 0.38, 0.0, 1)
                }
            }
            Text {
                objectName: "coins"
                text: model.coinsText
                font.pixelSize: 15
                font.weight: Font.Bold
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    // The fish count.
    Rectangle {
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 12
        width: countRow.implicitWidth + 18
        height: countRow.implicitHeight + 10
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.32)
        Row {
            id: countRow
            anchors.centerIn: parent
            spacing: 4
            Icon { name: "fish.fill"; size: 12; color: Qt.rgba(1, 1, 1, 0.9); anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "fishCount"
                text: model.countText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, 0.9)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        AquariumTankButton {
            objectName: "feedButton"
            title: Loc.t("aqua.feed")
            icon: "fork.knife"
            tint: Qt.rgba(0.2, 0.78, 0.35, 0.85)
            onClicked: model.feed()
        }
        AquariumTankButton {
            objectName: "shopButton"
            title: model.shopTitle
            icon: "cart.fill"
            tint: Qt.rgba(0.0, 0.48, 1.0, 0.85)
            onClicked: model.toggleShop()
        }
    }

    // What the fish earned while the program was not running; a tap dismisses it.
    Rectangle {
        objectName: "offlineBanner"
        visible: model.bannerVisible
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12 + 46
        width: Math.min(bannerText.implicitWidth + 24, view.width - 24)
        height: bannerText.implicitHeight + 16
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.6)
        Text {
            id: bannerText
            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: model.bannerText
            font.pixelSize: 12
            font.weight: Font.Medium
            color: "white"
        }
        TapHandler { onTapped: model.dismissBanner() }
    }

    AquariumShop {
        id: shop
        objectName: "aquariumShop"
        width: view.width
        height: view.height
        game: view.game
        closable: true
        visible: y < view.height
        y: model.showShop ? 0 : view.height
        opacity: model.showShop ? 1 : 0
        onCloseRequested: model.closeShop()
        Behavior on y { SpringAnimation { spring: 3; damping: 0.35; epsilon: 0.5 } }
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
}
