import QtQuick
import Nimbrel.Pokemon

// The wild Pokémon standing on the desktop with a glow of its rarity's colour. A click throws
// a regular Poké Ball, a right click asks for the ball menu; the throw plays from the store's
// timestamps through the animator: the ball flies in spinning, the Pokémon shrinks into it
// with a flash, the ball wobbles, then sparkles burst (caught) or the Pokémon drifts off.
Item {
    id: view

    property var store: null
    // Tells the host about the pointer and the right click (PokemonPanelBridge).
    property var bridge: null
    readonly property var info: store ? (store.revision, encounterRevision, store.encounterInfo()) : ({ exists: false })
    property int encounterRevision: 0
    readonly property int phase: info.exists ? info.phase : -1
    readonly property bool stone: info.stone === true
    readonly property alias animator: animator

    width: 120
    height: 100

    Connections {
        target: view.store
        function onEncounterChanged() { view.encounterRevision++ }
    }

    PokemonThrowAnimator {
        id: animator
        store: view.store
    }

    Item {
        id: stage
        objectName: "encounterStage"
        anchors.centerIn: parent
        width: 60
        height: 60
        visible: view.info.exists === true

        PokemonGlow {
            objectName: "glow"
            anchors.centerIn: parent
            width: 76
            height: 76
            innerRadius: 8
            tint: view.info.tint || "transparent"
            visible: view.phase === 0 && !view.stone && view.info.known === true
        }
        PokemonMegaStoneArt {
            objectName: "stone"
            anchors.centerIn: parent
            visible: view.stone
            width: 27
            height: 27
            seed: view.info.stoneID || ""
            opacity: animator.stoneOpacity
        }
        PokemonSprite {
            objectName: "wildSprite"
            x: animator.spriteX
            y: animator.spriteY
            width: 60
            height: 60
            visible: !view.stone
            store: view.store
            speciesID: view.info.speciesID || 0
            shiny: view.info.shiny === true
            animated: view.phase === 0
            shadow: true
            scale: animator.spriteScale
            opacity: animator.spriteOpacity
        }
        Rectangle {
            objectName: "flash"
            readonly property real side: Math.min(animator.flashWidth, stage.height)
            visible: animator.flashVisible
            x: (stage.width - side) / 2
            y: (stage.height - side) / 2
            width: side
            height: side
            radius: side / 2
            color: "white"
            opacity: animator.flashOpacity
        }
        PokeballArt {
            objectName: "thrownBall"
            x: (stage.width - width) / 2 + animator.ballX
            y: (stage.height - height) / 2 + animator.ballY
            width: 15
            height: 15
            ball: view.info.ball || 0
            visible: animator.ballVisible
            rotation: animator.ballRotation
            opacity: animator.ballOpacity
        }
        Repeater {
            model: animator.sparklesVisible ? 5 : 0
            delegate: PokemonSparkle {
                required property int index
                x: (stage.width - width) / 2 + Math.cos(2 * Math.PI * index / 5) * animator.sparkleDistance
                y: (stage.height - height) / 2 + Math.sin(2 * Math.PI * index / 5) * animator.sparkleDistance
                width: 7
                height: 7
                color: "yellow"
                opacity: animator.sparkleOpacity
            }
        }
        MouseArea {
            objectName: "catchArea"
            anchors.fill: parent
            // Clicks during and after a throw do nothing.
            enabled: view.phase === 0
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            Accessible.role: Accessible.Button
            Accessible.name: view.info.hint || ""
            onContainsMouseChanged: if (view.bridge) view.bridge.hover(containsMouse)
            onClicked: mouse => {
                if (mouse.button === Qt.RightButton) {
                    if (view.bridge)
                        view.bridge.menu()
                } else {
                    view.store.throwDefault()
                }
            }
        }
    }
}
