import QtQuick
import Nimbrel.Island.Pager
import Nimbrel.Island.Placeholders

// The nook: the tile grid when the user chose it, else the enabled widgets, one row per
// page, paged when there is more than one page.
Item {
    id: nook

    property var view: null
    property var settings: null
    property var music: null
    property var agents: null

    readonly property var pages: view !== null ? view.nookPages : []
    readonly property bool grid: settings !== null && settings.islandUsesGrid

    Loader {
        anchors.fill: parent
        active: nook.grid
        sourceComponent: IslandGridView {
            settings: nook.settings
            music: nook.music
            onOpenPokemon: (journey) => nook.view.openPokemon(journey)
        }
    }

    // One page: its widgets side by side.
    Row {
        id: single

        anchors.fill: parent
        visible: !nook.grid && nook.pages.length === 1
        spacing: 12

        readonly property var widgets: visible ? nook.pages[0] : []
        readonly property real cellWidth: widgets.length > 0
            ? (width - spacing * 2 * (widgets.length - 1) - (widgets.length - 1)) / widgets.length
            : 0

        Repeater {
            model: single.widgets

            Row {
                required property var modelData
                required property int index

                height: single.height
                spacing: 12

                Rectangle {
                    visible: index > 0
                    width: 1
                    height: parent.height
                    color: Qt.rgba(1, 1, 1, 0.12)
                }

                NookWidgetView {
                    width: single.cellWidth
                    height: parent.height
                    widget: modelData
                    compact: single.widgets.length > 1
                    view: nook.view
                    settings: nook.settings
                    music: nook.music
                    agents: nook.agents
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: !nook.grid && nook.pages.length > 1
        sourceComponent: NookPager {
            pages: nook.pages
            page: nook.settings.nookPage
            onPageEdited: (page) => nook.view.setNookPage(page)
            widgetDelegate: Component {
                NookWidgetView {
                    required property var modelData

                    widget: modelData.widget
                    compact: modelData.compact
                    view: nook.view
                    settings: nook.settings
                    music: nook.music
                    agents: nook.agents
                }
            }
        }
    }
}
