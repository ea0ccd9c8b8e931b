import QtQuick
import Nimbrel.Island.Looks
import Nimbrel.Pets
import Nimbrel.Scenes
import Nimbrel.Weather
import Nimbrel.Settings

// The island's background, framed to this item (the island's size): its two shadows, the
// body painted as `kind` says and, for neon and led, the glow rim or, for liquid glass, the
// glass rim. What is painted comes from BackgroundLook; this file only places it.
//
// Rims are added light onto their own layer, which is then laid over the body: over the
// near-black neon and led bodies that is the same as adding them to it, over the glass
// material a little dimmer.
Item {
    id: root

    // The masked scene comes from its own file, made only where Qt Quick draws with shaders:
    // under the software renderer the effects' module, and the shader compiler it brings
    // (some 7 MB), are never loaded.
    readonly property Component maskedVideoScene:
        GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        && look.video ? Qt.createComponent("MaskedVideoScene.qml") : null

    property Settings settings: null
    // An IslandBackground value; follows the settings unless set.
    property int kind: settings ? settings.islandBackground : 0 // qmllint disable type
    property real topRadius: 0
    property real bottomRadius: 0
    property real ringInset: 0
    property real leftRing: 0
    property real rightRing: 0
    property bool open: false
    // The animated skies of the weather and season kinds, and the scene video (which paints
    // as solid until its model exists).
    property bool fx: false
    // The weather controller the weather background paints.
    property var weather: null
    // The scene store the video background plays from (SceneStore).
    property var scenes: null
    property bool playing: false
    property color artworkColor: "black"
    property string musicTitle
    // An idle island draws nothing.
    property bool plainlyClosed: false
    // Whether the island pet's pack is chosen and sliced.
    property bool hasPet: PetStore.hasSelectedPack
    // The island's size when it differs from this item's: drawn top-centred.
    property size islandSize: Qt.size(0, 0)

    opacity: plainlyClosed ? 0 : 1

    BackgroundLook {
        id: look

        settings: root.settings
        kind: root.kind
        musicTitle: root.musicTitle
        artworkColor: root.artworkColor
        open: root.open
        weather: root.weather
        fx: root.fx
    }

    component Shadow: IslandShadow {
        required property var spec

        x: -bleed
        y: -bleed
        width: parent.width + 2 * bleed
        height: parent.height + 2 * bleed
        color: spec.color
        radius: spec.radius
        offsetX: spec.x
        offsetY: spec.y
    }

    Item {
        id: frame

        anchors.horizontalCenter: parent.horizontalCenter
        width: root.islandSize.width > 0 ? root.islandSize.width : root.width
        height: root.islandSize.height > 0 ? root.islandSize.height : root.height

        Shadow {
            objectName: "wideShadow"
            spec: look.shadows[0]
            topRadius: root.topRadius
            bottomRadius: root.bottomRadius
            ringInset: root.ringInset
            leftRing: root.leftRing
            rightRing: root.rightRing
        }

        Shadow {
            objectName: "closeShadow"
            spec: look.shadows[1]
            topRadius: root.topRadius
            bottomRadius: root.bottomRadius
            ringInset: root.ringInset
            leftRing: root.leftRing
            rightRing: root.rightRing
        }

        IslandSurface {
            objectName: "body"
            x: -bleed
            y: -bleed
            width: frame.width + 2 * bleed
            height: frame.height + 2 * bleed
            topRadius: root.topRadius
            bottomRadius: root.bottomRadius
            ringInset: root.ringInset
            leftRing: root.leftRing
            rightRing: root.rightRing
            fillColors: look.fillColors
            hairline: look.hairline
            rim: IslandSurface.NoRim
        }

        // The weather or season scene: its gradient, the character and the sky, clipped to
        // the outline.
        Loader {
            objectName: "scene"
            anchors.fill: parent
            active: look.scene !== 0
            sourceComponent: look.scene === 1 ? weatherScene : seasonScene
        }

        // The video scene, clipped to the outline: by a layer mask where shader effects
        // draw, and layer by layer by painted items under the software renderer, where the
        // masked layer would vanish.
        // Each comes from its own file the first time a video scene shows.
        Loader {
            id: videoScene

            objectName: "videoScene"
            anchors.fill: parent
            active: look.video && root.scenes !== null && !root.plainlyClosed
            readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software
            onActiveChanged: root.loadVideoScene()
            onSoftwareChanged: root.loadVideoScene()
            Component.onCompleted: root.loadVideoScene()
            onLoaded: {
                // Loaded by address: only a scene that has a `background` is handed this one.
                const scene = item
                if (scene.background !== undefined)
                    scene.background = root
            }
        }

        GlowRim {
            objectName: "glowRim"
            anchors.fill: parent
            visible: look.rim === IslandSurface.Glow
            topRadius: root.topRadius
            bottomRadius: root.bottomRadius
            ringInset: root.ringInset
            leftRing: root.leftRing
            rightRing: root.rightRing
            colors: look.rimColors
            angular: look.rimAngular
        }

        GlassRim {
            objectName: "glassRim"
            anchors.fill: parent
            visible: look.rim === IslandSurface.Glass
            topRadius: root.topRadius
            bottomRadius: root.bottomRadius
            ringInset: root.ringInset
            leftRing: root.leftRing
            rightRing: root.rightRing
        }

        // The pet of the open island, along the bottom.
        Loader {
            id: openPet

            anchors.fill: parent
            active: root.hasPet && root.settings !== null && root.settings.petEnabled
                    && root.settings.petOnLarge
            onActiveChanged: root.loadOpenPet()
            Component.onCompleted: root.loadOpenPet()
        }
    }

    onMaskedVideoSceneChanged: loadVideoScene()

    // The video scene as it draws now: painted layer by layer under the software renderer,
    // else masked (none until Qt Quick says how it draws); nothing while none shows.
    function loadVideoScene() {
        if (!videoScene.active) {
            videoScene.sourceComponent = null
        } else if (videoScene.software) {
            videoScene.setSource("qrc:/qt/qml/Nimbrel/Scenes/IslandSceneBG.qml", {
                opacity: Qt.binding(() => root.settings ? root.settings.opacity : 1),
                store: Qt.binding(() => root.scenes),
                playing: Qt.binding(() => root.playing),
                outline: true,
                topRadius: Qt.binding(() => root.topRadius),
                bottomRadius: Qt.binding(() => root.bottomRadius),
                ringInset: Qt.binding(() => root.ringInset),
                leftRing: Qt.binding(() => root.leftRing),
                rightRing: Qt.binding(() => root.rightRing)
            })
        } else {
            videoScene.sourceComponent = root.maskedVideoScene
        }
    }

    // The pet of the open island, from its own file the first time it walks there.
    function loadOpenPet() {
        if (!openPet.active) {
            openPet.sourceComponent = null
            return
        }
        openPet.setSource("qrc:/qt/qml/Nimbrel/Pets/Views/PetDecorLayer.qml", {
            objectName: "openPetLayer",
            petHeight: Qt.binding(() => compactLook.openPetHeight),
            walk: Qt.binding(() => root.settings.petWalk),
            speed: Qt.binding(() => root.settings.petSpeed),
            posX: Qt.binding(() => root.settings.petPosX),
            playing: Qt.binding(() => root.open),
            bottomInset: 4,
            liveHeight: true,
            wallInset: Qt.binding(() => root.topRadius),
            cornerRadius: Qt.binding(() => root.bottomRadius),
            heightFadeLo: Qt.binding(() => root.settings.collapsedHeight + 45),
            heightFadeHi: Qt.binding(() => root.settings.collapsedHeight + 90)
        })
    }

    Component {
        id: weatherScene
        WeatherScene {
            code: look.wxCode
            isDay: look.wxDay
            characterShown: look.characterShown
            character: look.character
            animated: look.sceneAnimated
            frameInterval: look.sceneFrameInterval
            running: !root.plainlyClosed
            collides: true
            opacity: root.settings ? root.settings.opacity : 1
            outline: true
            topRadius: root.topRadius
            bottomRadius: root.bottomRadius
            ringInset: root.ringInset
            leftRing: root.leftRing
            rightRing: root.rightRing
        }
    }
    Component {
        id: seasonScene
        SeasonScene {
            season: look.season
            characterShown: look.characterShown
            character: look.character
            animated: look.sceneAnimated
            frameInterval: look.sceneFrameInterval
            running: !root.plainlyClosed
            collides: true
            opacity: root.settings ? root.settings.opacity : 1
            outline: true
            topRadius: root.topRadius
            bottomRadius: root.bottomRadius
            ringInset: root.ringInset
            leftRing: root.leftRing
            rightRing: root.rightRing
        }
    }

    CompactLook {
        id: compactLook

        settings: root.settings
    }
}
