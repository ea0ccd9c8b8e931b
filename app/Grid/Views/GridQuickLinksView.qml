import QtQuick
import Nimbrel.Grid
import Nimbrel.Drawing
import Nimbrel.Tools

// The quick links inside a grid tile: all of them when they fit, else in pages with dots,
// turned by a horizontal drag, a dot click or (when interactive) a two-finger swipe.
Item {
    id: root

    property var links: []
    property int theme: 0
    property bool compact: false
    property bool showName: false
    property bool interactive: false
    // The page asked for; the page shown is limited to the pages there are.
    property int page: 0

    readonly property var paging: GridRules.linksPaging(links.length, width, height, theme,
                                                         compact, showName)
    readonly property int shownPage: GridRules.linksShownPage(page, paging.pages)

    function goPage(target) {
        page = GridRules.linksGoPage(target, paging.pages)
    }

    // A tile too low for the dots under a row of buttons has them at the row's end.
    readonly property bool dotsBeside: paging.dotsBeside === true
    // More pages than dots fit: the dots are a window on the pages that follows the page
    // shown, the dot at an end drawn small while more pages lie beyond it.
    readonly property int dotCount: paging.paged ? paging.dots : 0
    readonly property int firstDot: GridRules.linksFirstDot(shownPage, paging.pages, dotCount)

    QuickLinksView {
        objectName: "links"
        anchors.top: parent.top
        anchors.left: parent.left
        width: root.dotsBeside && root.dotCount > 0 ? parent.width - dots.width - 4 : parent.width
        height: root.paging.paged && !root.dotsBeside ? parent.height - 16 : parent.height
        links: root.paging.paged ? Array.prototype.slice.call(root.links, root.shownPage * root.paging.perPage,
                                                              (root.shownPage + 1) * root.paging.perPage)
                                 : root.links
        compact: root.compact
        theme: root.theme
        perRow: root.paging.perRow
        showName: root.showName
    }

    DragHandler {
        target: null
        enabled: root.paging.paged
        dragThreshold: 20
        onActiveChanged: {
            if (!active) {
                const step = GridRules.linksDragStep(translation.x, translation.y)
                if (step !== 0)
                    root.goPage(root.shownPage + step)
            }
        }
    }

    Row {
        id: dots

        objectName: "dots"
        x: root.dotsBeside ? parent.width - width : (parent.width - width) / 2
        y: root.dotsBeside ? (parent.height - height) / 2 : parent.height - height
        visible: root.dotCount > 0
        height: 14
        spacing: 3

        Repeater {
            model: root.dotCount

            delegate: Item {
                required property int index
                readonly property int page: root.firstDot + index
                readonly property bool moreBeyond: (index === 0 && page > 0)
                                                   || (index === root.dotCount - 1
                                                       && page < root.paging.pages - 1)

                width: 16
                height: 14

                Rectangle {
                    anchors.centerIn: parent
                    width: parent.moreBeyond ? 3 : 5
                    height: width
                    radius: width / 2
                    color: "white"
                    opacity: parent.page === root.shownPage ? 0.9 : 0.3
                }
                TapHandler {
                    onTapped: root.goPage(parent.page)
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.interactive && root.paging.paged
        sourceComponent: TrackpadSwipe {
            onSwipe: step => root.goPage(root.shownPage + step)
        }
    }
}
