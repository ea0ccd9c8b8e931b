import QtQuick
import Nimbrel.Pokemon

// The wild Pokémon standing on the desktop with a glow of its rarity's colour. A click throws
// a regular Poké Ball; the throw plays as the store's phases change: the Pokémon shrinks into
// the ball, which wobbles, then sparkles (caught) or the Pokémon pops out and fades (escaped).
Item {
    id: view

    property var store: null
    readonly property var info: store ? (store.revision, encounterRevision, store.encounterInfo()) : ({ exists: false })
    property int encounterRevision: 0
    readonly property int phase: info.exists ? info.phase : -1

    width: 120
    height: 100

    Connections {
        target: view.store
        function onEncounterChanged() { view.encounterRevision++ }
    }

    Item {
        id: stage
        objectName: "encounterStage"
        anchors.centerIn: parent
        width: 60
        height: 60
        visible: view.info.exists === true

        Rectangle {
            anchors.centerIn: parent
            width: 76
            height: 76
            radius: 38
            visible: view.phase === 0 && view.info.stone !== true
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 0.5; color: view.info.glow || "transparent" }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }
        Rectangle {
            objectName: "stone"
            anchors.centerIn: parent
            visible: view.info.stone === true
            width: 27
            height: 27
            radius: 13.5
            color: view.info.stoneColor || "white"
            border.width: 2
            border.color: Qt.rgba(1, 1, 1, 0.85)
            opacity: view.phase === 2 ? 0.2 : 1
        }
        PokemonSprite {
            objectName: "wildSprite"
            anchors.fill: parent
            visible: view.info.stone !== true
            store: view.store
            speciesID: view.info.speciesID || 0
            shiny: view.info.shiny === true
            animated: view.phase === 0
            scale: view.phase === 1 || view.phase === 2 ? 0.05 : 1
            opacity: view.phase === 3 ? 0 : 1
            Behavior on scale { NumberAnimation { duration: 350; easing.type: Easing.InQuad } }
            Behavior on opacity { NumberAnimation { duration: 1200 } }
        }
        PokeballArt {
            objectName: "thrownBall"
            anchors.centerIn: parent
            width: 22
            height: 22
            ball: 0
            visible: view.info.stone !== true && (view.phase === 1 || view.phase === 2)
            RotationAnimation on rotation {
                running: view.phase === 1
                from: -18; to: 18
                duration: 400
                loops: Animation.Infinite
                easing.type: Easing.InOutSine
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            visible: view.phase === 2
            text: "✦ ✦ ✦"
            color: Qt.rgba(1.0, 0.79, 0.36, 1)
            font.pixelSize: 12
        }
        MouseArea {
            objectName: "catchArea"
            anchors.fill: parent
            enabled: view.phase === 0
            acceptedButtons: Qt.LeftButton
            Accessible.role: Accessible.Button
            Accessible.name: view.info.hint || ""
            onClicked: view.store.throwDefault()
        }
    }
}
