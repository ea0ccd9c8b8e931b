import QtQuick
import Qt5Compat.GraphicalEffects
import Nimbrel.Island.Looks
import Nimbrel.Scenes
import Nimbrel.Weather
import Nimbrel.Settings

// A preview of one island background, framed to this item: the background chooser's
// swatches and preview stage and the General pane's row draw it. What it paints comes from
// FaceLook; this file only places it. No shadows: a face sits on a panel of its own.
Item {
    id: root

    property Settings settings: null
    // The IslandBackground value to draw.
    property int bg: 0
    property real topRadius: 0
    property real bottomRadius: 0
    property real ringInset: 0
    property real leftRing: 0
    property real rightRing: 0
    property real dim: 1
    property bool applyCustom: false
    property int weatherCode: 2
    property bool weatherDay: true
    property bool animateWeather: false
    property bool showCharacter: false
    // The scene store the video face plays from (SceneStore).
    property var scenes: null
    property bool playing: true

    FaceLook {
        id: look

        settings: root.settings
        bg: root.bg
        dim: root.dim
        applyCustom: root.applyCustom
        weatherCode: root.weatherCode
        weatherDay: root.weatherDay
        animateWeather: root.animateWeather
        showCharacter: root.showCharacter
    }

    IslandSurface {
        objectName: "body"
        x: -bleed
        y: -bleed
        width: root.width + 2 * bleed
        height: root.height + 2 * bleed
        topRadius: root.topRadius
        bottomRadius: root.bottomRadius
        ringInset: root.ringInset
        leftRing: root.leftRing
        rightRing: root.rightRing
        fillColors: look.fillColors
        hairline: look.hairline
        dim: look.dim
        rim: IslandSurface.NoRim
    }

    Loader {
        objectName: "scene"
        anchors.fill: parent
        active: look.scene !== 0
        sourceComponent: look.scene === 1 ? weatherScene : seasonScene
    }

    // Clipped to the outline by a layer mask where shader effects draw, and layer by layer
    // by painted items under the software renderer, where the masked layer would vanish.
    Loader {
        objectName: "videoScene"
        anchors.fill: parent
        active: look.video && root.scenes !== null
        sourceComponent: GraphicsInfo.api === GraphicsInfo.Software ? paintedVideoScene
                                                                    : maskedVideoScene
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
        dim: root.dim
    }

    Component {
        id: maskedVideoScene

        Item {
            id: clipped

            readonly property real pad: mask.bleed

            x: -pad
            y: -pad
            width: root.width + 2 * pad
            height: root.height + 2 * pad
            opacity: look.sceneOpacity
            layer.enabled: true
            layer.effect: OpacityMask { maskSource: mask }

            IslandSurface {
                id: mask

                anchors.fill: parent
                visible: false
                layer.enabled: true
                topRadius: root.topRadius
                bottomRadius: root.bottomRadius
                ringInset: root.ringInset
                leftRing: root.leftRing
                rightRing: root.rightRing
                fillColors: ["white"]
                rim: IslandSurface.NoRim
            }

            IslandSceneBG {
                x: clipped.pad
                y: clipped.pad
                width: root.width
                height: root.height
                store: root.scenes
                playing: root.playing
            }
        }
    }

    Component {
        id: paintedVideoScene

        IslandSceneBG {
            opacity: look.sceneOpacity
            store: root.scenes
            playing: root.playing
            outline: true
            topRadius: root.topRadius
            bottomRadius: root.bottomRadius
            ringInset: root.ringInset
            leftRing: root.leftRing
            rightRing: root.rightRing
        }
    }

    Component {
        id: weatherScene

        WeatherScene {
            code: look.wxCode
            isDay: look.wxDay
            characterShown: look.characterShown
            character: look.character
            animated: look.sceneAnimated
            running: root.visible
            opacity: look.sceneOpacity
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
            characterShown: false
            animated: look.sceneAnimated
            running: root.visible
            opacity: look.sceneOpacity
            outline: true
            topRadius: root.topRadius
            bottomRadius: root.bottomRadius
            ringInset: root.ringInset
            leftRing: root.leftRing
            rightRing: root.rightRing
        }
    }
}
