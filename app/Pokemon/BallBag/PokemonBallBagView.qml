import QtQuick
import QtQuick.Controls
import Nimbrel.Platform
import Nimbrel.Pokemon

// The ball bag: the stock of each ball (a click picks the favourite), the exchange of spare
// duplicates for better balls with a review step, and the encounter and catch-rate card.
// The state and every number come from PokemonBallBagModel.
Flickable {
    id: bag

    property var store: null

    readonly property pokemonBallBagSheet info: bagModel.view
    readonly property color accent: Qt.rgba(0.48, 0.90, 0.77, 1)
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.62)
    readonly property color surface: Qt.rgba(1, 1, 1, 0.055)
    readonly property color border: Qt.rgba(1, 1, 1, 0.08)

    clip: true
    contentHeight: column.implicitHeight + 4
    boundsBehavior: Flickable.StopAtBounds

    PokemonBallBagModel {
        id: bagModel
        store: bag.store
    }
    Component.onCompleted: bagModel.appear()

    Column {
        id: column
        width: bag.width
        spacing: 13

        Row {
            objectName: "inventory"
            spacing: 8
            Repeater {
                model: bag.info.inventory
                delegate: Rectangle {
                    required property pokemonBallBagStock modelData
                    width: (column.width - 24) / 4
                    height: cell.implicitHeight + 20
                    radius: 10
                    color: modelData.selected ? Qt.rgba(0.48, 0.90, 0.77, 0.12) : bag.surface
                    border.width: 1
                    border.color: modelData.selected ? Qt.rgba(0.48, 0.90, 0.77, 0.6) : bag.border
                    // An empty ball is disabled and dimmed, its texts still legible.
                    enabled: modelData.usable
                    opacity: modelData.usable ? 1 : 0.6
                    Accessible.name: modelData.accessible
                    Column {
                        id: cell
                        anchors.centerIn: parent
                        spacing: 5
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 6
                            PokeballArt { width: 24; height: 24; ball: modelData.ball }
                            Text { text: modelData.count; font.pixelSize: 15; font.weight: Font.DemiBold; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                        }
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.name; font.pixelSize: 10; font.weight: Font.Medium; color: "white" }
                        // The benefit line wraps in the narrow cell rather than losing its end.
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, (column.width - 24) / 4 - 8)
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            text: modelData.line
                            font.pixelSize: 8
                            color: bag.secondary
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: modelData.usable
                        onClicked: bagModel.selectBall(modelData.ball)
                    }
                }
            }
        }

        Text { width: column.width; wrapMode: Text.Wrap; text: bag.info.hint; font.pixelSize: 9; color: bag.secondary }

        Row {
            visible: bag.info.receipt !== ""
            spacing: 4
            Icon { name: "checkmark.circle.fill"; size: 11; color: bag.accent; anchors.verticalCenter: parent.verticalCenter }
            Text { objectName: "receipt"; text: bag.info.receipt; font.pixelSize: 11; color: bag.accent }
        }

        // Review card.
        Rectangle {
            objectName: "reviewCard"
            visible: bag.info.confirming
            width: column.width
            height: visible ? review.implicitHeight + 24 : 0
            radius: 12
            color: bag.surface
            Column {
                id: review
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10
                Text { text: bag.info.reviewTitle; font.pixelSize: 13; font.weight: Font.DemiBold; color: "white" }
                Repeater {
                    model: bag.info.items
                    delegate: Item {
                        required property pokemonBallBagReviewItem modelData
                        objectName: "reviewItem"
                        width: review.width
                        height: 30
                        PokemonSprite {
                            id: itemSprite
                            width: 30; height: 30
                            store: bag.store
                            speciesID: modelData.speciesID
                            shiny: modelData.shiny
                            animated: true
                            useMega: true
                        }
                        Text { anchors.left: itemSprite.right; anchors.leftMargin: 8; anchors.verticalCenter: parent.verticalCenter; text: modelData.name; font.pixelSize: 11; color: "white" }
                        Row {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Text { text: modelData.count; font.pixelSize: 12; font.weight: Font.DemiBold; color: "orange" }
                            Text { text: modelData.remaining; font.pixelSize: 9; color: bag.secondary; anchors.verticalCenter: parent.verticalCenter }
                        }
                    }
                }
                Item {
                    width: review.width
                    height: 28
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        PokeballArt { width: 25; height: 25; ball: bag.info.pendingBall }
                        Text { text: bag.info.receive; font.pixelSize: 13; font.weight: Font.DemiBold; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        PokemonSmallButton { store: bag.store; text: bag.info.cancel; onClicked: bagModel.cancel() }
                        PokemonSmallButton { objectName: "confirmExchange"; store: bag.store; prominent: true; text: bag.info.confirm; onClicked: bagModel.confirm() }
                    }
                }
                Text { width: review.width; wrapMode: Text.Wrap; text: bag.info.keep; font.pixelSize: 9; color: bag.secondary }
            }
        }

        // Exchange controls.
        Column {
            objectName: "exchangeControls"
            visible: !bag.info.confirming
            width: column.width
            spacing: 10
            Item {
                width: parent.width
                height: 16
                Text { text: bag.info.title; font.pixelSize: 12; font.weight: Font.DemiBold; color: "white" }
                Text { anchors.right: parent.right; text: bag.info.selectedLine; font.pixelSize: 10; color: bag.accent }
            }
            Row {
                spacing: 8
                Repeater {
                    model: bag.info.offers
                    delegate: Rectangle {
                        required property pokemonBallBagOffer modelData
                        width: (column.width - 16) / 3
                        height: 44
                        radius: 9
                        color: modelData.chosen ? Qt.rgba(1, 1, 1, 0.10) : bag.surface
                        border.width: 1
                        border.color: modelData.chosen ? Qt.rgba(0.48, 0.90, 0.77, 0.5) : "transparent"
                        Row {
                            x: 9
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            PokeballArt { width: 19; height: 19; ball: modelData.ball; anchors.verticalCenter: parent.verticalCenter }
                            Column {
                                spacing: 3
                                Text { text: modelData.name; font.pixelSize: 10; font.weight: Font.Medium; color: "white" }
                                Text { text: modelData.rate; font.pixelSize: 8; color: bag.secondary }
                            }
                        }
                        MouseArea { anchors.fill: parent; onClicked: bagModel.setOffer(modelData.ball) }
                    }
                }
            }
            Item {
                width: parent.width
                height: 30
                SpinBox {
                    id: stepper
                    objectName: "batchStepper"
                    width: 170
                    anchors.verticalCenter: parent.verticalCenter
                    from: 1
                    to: bag.info.maximum
                    value: bag.info.batches
                    enabled: bag.info.stepperEnabled
                    textFromValue: (v, locale) => bag.info.quantity
                    onValueModified: bagModel.setBatches(value)
                    font.pixelSize: 11
                    // Drawn for the dark panel: the stock light box left pale text on white.
                    background: Rectangle {
                        implicitWidth: 170
                        implicitHeight: 26
                        radius: 7
                        color: bag.surface
                        border.width: 1
                        border.color: bag.border
                    }
                    contentItem: Text {
                        text: stepper.displayText
                        font: stepper.font
                        color: stepper.enabled ? "white" : bag.secondary
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    up.indicator: Text {
                        x: stepper.width - width
                        height: stepper.height
                        width: 26
                        text: "+"
                        font.pixelSize: 14
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        enabled: stepper.enabled && stepper.value < stepper.to
                        color: enabled ? "white" : bag.secondary
                    }
                    down.indicator: Text {
                        x: 0
                        height: stepper.height
                        width: 26
                        text: "\u2212"
                        font.pixelSize: 14
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        enabled: stepper.enabled && stepper.value > stepper.from
                        color: enabled ? "white" : bag.secondary
                    }
                }
                Text { anchors.left: stepper.right; anchors.leftMargin: 12; anchors.verticalCenter: parent.verticalCenter; text: bag.info.cost; font.pixelSize: 10; color: bag.secondary }
                PokemonSmallButton {
                    objectName: "reviewExchange"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    store: bag.store
                    prominent: true
                    text: bag.info.review
                    enabled: bag.info.canReview
                    onClicked: bagModel.review()
                }
            }
            Text { width: parent.width; wrapMode: Text.Wrap; text: bag.info.keep; font.pixelSize: 9; color: bag.secondary }
            Text {
                visible: bag.info.donors.length === 0
                width: parent.width
                topPadding: 15
                bottomPadding: 15
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: bag.info.noDuplicates
                font.pixelSize: 11
                color: bag.secondary
            }
            Repeater {
                model: bag.info.donors
                delegate: Rectangle {
                    required property pokemonBallBagDonor modelData
                    width: column.width
                    height: 38
                    radius: 8
                    color: bag.surface
                    CheckBox {
                        id: tick
                        x: 5
                        anchors.verticalCenter: parent.verticalCenter
                        checked: modelData.ticked
                        Accessible.name: modelData.name
                        onToggled: bagModel.toggleDonor(modelData.speciesID, modelData.shiny)
                    }
                    PokemonSprite {
                        id: donorSprite
                        anchors.left: tick.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 30; height: 30
                        store: bag.store
                        speciesID: modelData.speciesID
                        shiny: modelData.shiny
                        animated: true
                        useMega: true
                    }
                    Row {
                        anchors.left: donorSprite.right
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Text { text: modelData.name; font.pixelSize: 11; font.weight: Font.Medium; color: "white" }
                        Text { text: modelData.rarity; font.pixelSize: 8; color: modelData.tint; anchors.verticalCenter: parent.verticalCenter }
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.rightMargin: 9
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text { text: modelData.spare; font.pixelSize: 10; color: bag.accent }
                        Text { text: modelData.owned; font.pixelSize: 9; color: bag.secondary; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
        }

        // Encounter and catch-rate card.
        Rectangle {
            objectName: "balanceCard"
            width: column.width
            height: balance.implicitHeight + 20
            radius: 10
            color: bag.surface
            Column {
                id: balance
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 8
                readonly property pokemonBalanceCard card: bag.info.balance
                Text { text: balance.card.title; font.pixelSize: 12; font.weight: Font.DemiBold; color: "white" }
                Text { text: balance.card.terrain; font.pixelSize: 9; color: bag.secondary }
                Grid {
                    columns: 5
                    columnSpacing: 12
                    rowSpacing: 7
                    Repeater {
                        model: {
                            const card = balance.card
                            let cells = []
                            for (const h of card.header)
                                cells.push({ text: h, kind: 0 })
                            for (const row of card.rows)
                                for (let i = 0; i < row.cells.length; ++i)
                                    cells.push({ text: row.cells[i], kind: i === 0 ? 1 : (i === 1 ? 2 : 3) })
                            return cells
                        }
                        delegate: Text {
                            required property var modelData
                            // A positioner skips an item of no size: the empty corner keeps one.
                            text: modelData.text === "" ? " " : modelData.text
                            font.pixelSize: 10
                            font.family: modelData.kind === 3 ? "monospace" : Qt.application.font.family
                            color: modelData.kind === 0 ? bag.secondary : (modelData.kind === 2 ? bag.accent : "white")
                        }
                    }
                }
                Text { width: parent.width; wrapMode: Text.Wrap; text: balance.card.hint; font.pixelSize: 9; color: bag.secondary }
            }
        }
    }
}
