import QtQuick
import Nimbrel.Agent
import Nimbrel.Grid
import Nimbrel.Music.Player
import Nimbrel.Music.Visuals
import Nimbrel.Platform
import Nimbrel.Pokemon
import Nimbrel.SystemControls
import Nimbrel.Tools
import Nimbrel.Weather
import Nimbrel.Settings

// What one grid tile shows: the widget's reduced view on small and wide tiles, its own
// view on larger ones (GridRules.viewFor decides), inside the tile's padding.
Item {
    id: root

    property int widget
    property int size
    property Settings settings: null
    property var music: null
    property var weather: null
    property var agents: null
    property var systemMonitor: null // SystemMonitorController
    property var pokemon: null // PokemonStore
    property bool interactive: false
    property bool fitArtToHeight: true

    signal openPokemon(bool journey)

    readonly property bool hasTrack: music !== null && music.title !== ""
    readonly property var weatherNow: GridRules.weather(weather !== null && weather.hasNow ? weather : null)
    readonly property int view: GridRules.viewFor(widget, size, hasTrack, weatherNow.hasData)
    readonly property real pad: GridRules.padding(size)
    readonly property bool reduced: GridRules.isReduced(size)

    Loader {
        id: content

        objectName: "content"
        anchors.fill: parent
        anchors.margins: root.pad
        sourceComponent: {
            switch (root.view) {
            case TileView.Pokemon: return pokemonTile
            case TileView.MusicArt: return musicArt
            case TileView.MusicIcon: return iconTile
            case TileView.MusicPlayer: return musicPlayer
            case TileView.MusicEmpty: return musicEmpty
            case TileView.MiniClock: return miniClock
            case TileView.Clock: return clockView
            case TileView.WeatherIcon: return iconTile
            case TileView.WeatherSmall: return weatherSmall
            case TileView.WeatherWide: return weatherWide
            case TileView.WeatherFull: return weatherFull
            case TileView.LinksCount: return linksCount
            case TileView.LinksGrid: return linksGrid
            case TileView.WaterSmall: return waterSmall
            case TileView.WaterWide: return waterTile
            case TileView.WaterTall: return waterTile
            case TileView.AgentMonitor: return agentTile
            case TileView.Ticker: return tickerTile
            case TileView.SystemMonitor: return monitorTile
            }
            return null
        }
    }

    Component {
        id: iconTile

        Item {
            Icon {
                anchors.centerIn: parent
                name: root.view === TileView.MusicIcon ? "music.note" : "cloud.sun"
                size: GridRules.tileIconSize(root.size)
                color: Qt.rgba(1, 1, 1, 0.5)
            }
        }
    }
    Component {
        id: pokemonTile
        PokemonNookWidget {
            store: root.pokemon
            compact: root.reduced
            interactive: root.interactive
            onOpen: journey => root.openPokemon(journey)
        }
    }
    Component {
        id: musicArt

        Item {
            readonly property real side: GridRules.musicArtSide(root.width, root.height)

            AlbumArtView {
                anchors.centerIn: parent
                width: parent.side
                height: parent.side
                artwork: root.music ? root.music.artworkImage : null
                playing: root.music !== null && root.music.isPlaying
                style: root.settings ? root.settings.artworkStyle : 0
                artSize: parent.side
                corner: 10
                spin: root.settings ? root.settings.vinylSpin : 1
                trackTitle: root.music ? root.music.title : ""
                source: root.settings ? root.settings.artworkSource : 0
                trackKey: root.music ? root.music.trackKey : ""
                tappable: true
                onTapped: if (root.music) root.music.playPause()
            }
        }
    }
    Component {
        id: musicPlayer

        Item {
            MusicPlayerView {
                anchors.centerIn: parent
                width: parent.width
                music: root.music
                settings: root.settings
                compact: GridRules.musicPlayerCompact(root.size)
                artSize: GridRules.musicPlayerArtSize(root.height, root.fitArtToHeight)
                tight: root.fitArtToHeight
                titleFontSize: 14
            }
        }
    }
    Component {
        id: musicEmpty
        MusicEmptyView {}
    }
    Component {
        id: miniClock

        Item {
            MiniClockView {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                colors: {
                    if (root.settings) {
                        root.settings.clockColorSyncMusic
                        root.settings.clockColorCustom
                        root.settings.clockColor
                    }
                    return [GridRules.clockTint(root.settings, root.music ? root.music.title : "",
                                                root.music ? root.music.artworkColor : "white")]
                }
                showSeconds: false
                use24Hour: root.settings ? root.settings.clock24Hour : true
            }
        }
    }
    Component {
        id: clockView
        ClockView { settings: root.settings; music: root.music }
    }
    Component {
        id: weatherSmall

        Item {
            Column {
                anchors.centerIn: parent
                spacing: 2

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: root.weatherNow.symbol
                    color: root.weatherNow.symbolColor
                    size: 20
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.weatherNow.temperature
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }
        }
    }
    Component {
        id: weatherWide

        Item {
            Row {
                anchors.verticalCenter: parent.verticalCenter
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.weatherNow.symbol
                    color: root.weatherNow.symbolColor
                    size: 24
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Text {
                        text: root.weatherNow.temperature
                        color: "white"
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "condition"
                        width: Math.min(implicitWidth, root.width - 2 * root.pad - 32)
                        text: root.weatherNow.condition
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 9
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }
    }
    Component {
        id: weatherFull
        WeatherView { weather: root.weather; settings: root.settings }
    }
    Component {
        id: linksCount

        Item {
            id: linksTile
            readonly property int count: root.settings ? root.settings.quickLinks.length : 0

            Column {
                anchors.centerIn: parent
                spacing: 3

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "square.grid.2x2.fill"
                    size: 22
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
                Text {
                    objectName: "linkCount"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: linksTile.count > 0
                    text: linksTile.count
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
        }
    }
    Component {
        id: linksGrid

        GridQuickLinksView {
            readonly property var options: {
                if (root.settings) {
                    root.settings.quickLinksTheme
                    root.settings.quickLinksShowName
                }
                return GridRules.linksOptions(root.settings, root.size)
            }

            links: root.settings ? root.settings.quickLinks : []
            theme: options.theme
            compact: options.compact
            showName: options.showName
            interactive: root.interactive
        }
    }
    Component {
        id: waterSmall

        Item {
            id: waterSmallTile
            // Read the inputs here so the numbers follow them.
            readonly property var water: {
                if (root.settings) {
                    root.settings.waterConsumedML
                    root.settings.waterDailyGoalML
                }
                return GridRules.water(root.settings)
            }

            Column {
                anchors.centerIn: parent
                spacing: 2

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "drop.fill"
                    size: 18
                    color: Qt.rgba(0.2, 0.7, 1.0, 1)
                }
                Text {
                    objectName: "waterAmount"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: waterSmallTile.water.consumed
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
        }
    }
    Component {
        id: waterTile
        GridWaterTile {
            settings: root.settings
            wide: root.view === TileView.WaterWide
        }
    }
    Component {
        id: agentTile
        AgentMonitorView {
            monitor: root.agents
            settings: root.settings
            compact: root.reduced
        }
    }
    Component {
        id: tickerTile
        TickerView { settings: root.settings }
    }
    Component {
        id: monitorTile
        // The monitor looks the same at every size: a tile lower or narrower than its rows
        // shows it scaled down whole, rather than cutting its top and bottom rows.
        Item {
            id: monitorBox

            readonly property real fit: Math.min(1, height / Math.max(1, monitorView.implicitHeight),
                                                 width / Math.max(1, monitorView.implicitWidth))

            SystemMonitorView {
                id: monitorView

                objectName: "monitorView"
                transformOrigin: Item.TopLeft
                scale: monitorBox.fit
                width: monitorBox.width / monitorBox.fit
                height: monitorBox.height / monitorBox.fit
                settings: root.settings
                monitor: root.systemMonitor
            }
        }
    }
}
