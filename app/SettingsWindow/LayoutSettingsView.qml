import QtQuick
import QtQuick.Controls.Fusion
import Nimbrel.Localization
import Nimbrel.Platform
import Nimbrel.SettingsWindow
import Nimbrel.SettingsWindow.Controls
import Nimbrel.Settings

// The Layout tab: two sections chosen on the left, "Expanded island" (the order of the
// nook's widgets and their pages, with a swipeable miniature) and "Status corner". The
// rules are LayoutPaneModel's and StatusSectionModel's.
Item {
    id: pane

    property Settings settings: null
    readonly property alias model: layout

    component Heading: Text {
        x: 20
        font.pixelSize: SettingsTheme.captionSize
        font.weight: Font.Bold
        color: SettingsTheme.secondary
    }

    LayoutPaneModel {
        id: layout

        settings: pane.settings
    }

    Rectangle {
        id: nav

        width: 290
        height: parent.height
        color: Qt.rgba(0, 0, 0, 0.04)

        Column {
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 6

            Repeater {
                model: [
                    { "section": LayoutPaneModel.Island, "symbol": "macwindow",
                      "title": "layout.navIsland", "subtitle": "layout.navIslandSub" },
                    { "section": LayoutPaneModel.StatusCorner, "symbol": "menubar.rectangle",
                      "title": "layout.navStatus", "subtitle": "layout.navStatusSub" }
                ]

                Item {
                    id: navRow

                    required property var modelData
                    required property int index
                    readonly property bool selected: layout.section === modelData.section

                    objectName: "navRow" + index
                    width: parent.width
                    height: 54
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: Loc.t(modelData.title)
                    Keys.onSpacePressed: layout.section = modelData.section

                    HoverFill {
                        anchors.fill: parent
                        selected: navRow.selected
                        cornerRadius: 12
                        border.width: navRow.activeFocus ? 2 : 0
                        border.color: Qt.rgba(0.04, 0.52, 1, 0.5)
                        onTapped: layout.section = navRow.modelData.section
                    }

                    Rectangle {
                        id: tile

                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32
                        height: 32
                        radius: 8
                        color: navRow.selected ? "white" : SettingsTheme.accent

                        Icon {
                            anchors.centerIn: parent
                            name: navRow.modelData.symbol
                            size: 17
                            color: navRow.selected ? SettingsTheme.accent : "white"
                        }
                    }

                    Column {
                        anchors.left: tile.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 1

                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: Loc.t(navRow.modelData.title)
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: navRow.selected ? "white" : SettingsTheme.primary
                        }

                        // Two lines for the languages whose subtitles run long.
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            text: Loc.t(navRow.modelData.subtitle)
                            font.pixelSize: 11
                            color: navRow.selected ? "white" : SettingsTheme.secondary
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        x: nav.width
        width: 1
        height: parent.height
        color: SettingsTheme.separator
    }

    Flickable {
        id: detail

        x: nav.width + 1
        width: parent.width - x
        height: parent.height
        contentHeight: (layout.section === LayoutPaneModel.Island ? island.implicitHeight
                                                                 : status.implicitHeight) + 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: island

            objectName: "islandSection"
            visible: layout.section === LayoutPaneModel.Island
            width: detail.width

            Item {
                width: 1
                height: 18
            }

            Heading {
                text: Loc.t("common.preview")
            }

            Item {
                width: 1
                height: 8
            }

            Item {
                id: pager

                objectName: "pager"
                x: 20
                width: parent.width - 40
                height: 116
                clip: true

                property real dragOffset: 0

                Behavior on dragOffset {
                    enabled: !strip.dragging
                    NumberAnimation {
                        duration: 340
                        easing.type: Easing.OutCubic
                    }
                }

                Row {
                    x: pager.dragOffset - layout.shownPage * pager.width

                    Behavior on x {
                        enabled: !strip.dragging
                        NumberAnimation {
                            duration: 340
                            easing.type: Easing.OutCubic
                        }
                    }

                    Repeater {
                        model: layout.pageCount > 0 ? layout.pages : [[]]

                        LayoutPreview {
                            required property var modelData

                            width: pager.width
                            active: modelData
                        }
                    }
                }

                MouseArea {
                    id: strip

                    property real startX: 0
                    property bool dragging: false

                    anchors.fill: parent
                    enabled: layout.pageCount > 0
                    onPressed: mouse => {
                        startX = mouse.x
                        dragging = false
                    }
                    onPositionChanged: mouse => {
                        const t = mouse.x - startX
                        if (!dragging && Math.abs(t) >= 8)
                            dragging = true
                        if (dragging)
                            pager.dragOffset = t
                    }
                    onReleased: {
                        const t = pager.dragOffset
                        dragging = false
                        layout.endPageDrag(t, pager.width)
                        pager.dragOffset = 0
                    }
                    onCanceled: {
                        dragging = false
                        pager.dragOffset = 0
                    }
                }
            }

            Item {
                width: 1
                height: layout.pageCount >= 2 ? 8 : 0
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: layout.pageCount >= 2
                spacing: 6

                Repeater {
                    model: layout.pageCount >= 2 ? layout.pageCount : 0

                    Rectangle {
                        required property int index
                        readonly property bool shown: index === layout.shownPage

                        anchors.verticalCenter: parent.verticalCenter
                        width: shown ? 16 : 6
                        height: 6
                        radius: 3
                        color: SettingsTheme.secondary
                        opacity: shown ? 0.9 : 0.3

                        Behavior on width {
                            NumberAnimation {
                                duration: 340
                                easing.type: Easing.OutCubic
                            }
                        }

                        TapHandler {
                            margin: 6
                            onTapped: layout.showPage(parent.index)
                        }
                    }
                }
            }

            Item {
                width: 1
                height: 16
            }

            Item {
                x: 20
                width: parent.width - 40
                height: perPage.height

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Loc.t("layout.widgetsPerPage")
                    font.pixelSize: SettingsTheme.bodySize
                    color: SettingsTheme.primary
                }

                PillSwitcher {
                    id: perPage

                    objectName: "perPage"
                    anchors.right: parent.right
                    items: Array.from([1, 2, 3], n => ({
                        "tag": n,
                        "title": String(n)
                    }))
                    selection: layout.nookPerPage
                    onActivated: tag => layout.setNookPerPage(tag)
                }
            }

            Item {
                width: 1
                height: 22
            }

            Heading {
                text: Loc.t("layout.dragToArrange")
            }

            Item {
                width: 1
                height: 4
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: layout.enabledRows.length === 0
                spacing: 8

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "square.dashed"
                    size: 30
                    color: SettingsTheme.secondary
                }

                Text {
                    horizontalAlignment: Text.AlignHCenter
                    text: Loc.t("layout.noWidgetsEnabled")
                    font.pixelSize: 12
                    color: SettingsTheme.secondary
                }
            }

            ReorderableVStack {
                objectName: "nookList"
                x: 20
                width: parent.width - 40
                visible: layout.enabledRows.length > 0
                items: layout.enabledRows
                row: Component {
                    WidgetReorderRow {}
                }
                onMoved: (from, to) => layout.move(from, to)
            }

            Item {
                width: 1
                height: 16
            }

            Text {
                x: 20
                width: parent.width - 40
                wrapMode: Text.Wrap
                text: Loc.t("layout.pagingHint")
                font.pixelSize: SettingsTheme.captionSize
                color: SettingsTheme.secondary
            }
        }

        StatusCornerSection {
            id: status

            objectName: "statusSection"
            visible: layout.section === LayoutPaneModel.StatusCorner
            width: detail.width
            settings: pane.settings
        }
    }
}
