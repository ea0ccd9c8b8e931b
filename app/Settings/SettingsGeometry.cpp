// The island's page lists, widths and heights, derived from the settings at every call.

#include "app/Settings/Settings.h"

#include "app/Settings/LayoutBounds.h"

#include <algorithm>

namespace nimbrel {
namespace {

// The panel's height while the grid is off. A grid page of one row comes to the same height, 126 +
// 50 + 40 = 216, so the two layouts match there.
constexpr double kListPanelHeight = 216;
// Stands between neighbouring widgets of a page, so a page of three has two of them.
constexpr double kNookGap = 25;
// Added once for the whole page, not once per side.
constexpr double kNookMargin = 44;
// Stands in for pageWidth() when a page has no widgets, since that formula would count minus one
// gap.
constexpr double kEmptyPageWidth = 360;
// Taken off once when a page has two or more widgets, not once per extra widget. It equals the
// default panel width of 200, so with that default such a page is as wide as its content asks.
constexpr double kMultiWidgetOffset = 200;
constexpr double kMinPageWidth = 220;
// Used between columns and between rows alike.
constexpr double kGridGap = 8;
// The height shared by all rows of a page while there is a single non-empty page.
constexpr double kGridHeightOnePage = 126;
// It is 14 less than the height for one page, which is exactly what islandGridPanelHeight() adds
// for the pager. A change to one of the three numbers needs the others adjusted, or the panel
// changes height when a second page appears.
constexpr double kGridHeightPaged = 112;
// With many rows this limit wins over the fixed area, and the panel grows instead of the rows
// shrinking further.
constexpr double kMinGridRowHeight = 40;
constexpr double kNotchClearance = 120;
// Equals the assumed notch width of 200 plus the clearance of 120, so a screen without a notch is
// treated like one with an average notch of that width.
constexpr double kWidthWithoutNotch = 320;
constexpr double kAssumedNotchWidth = 200;

// The lower bound matters most: nookPages() advances by this value, and a step of zero would never
// end its loop.
qint64 clampedPerPage(qint64 perPage) {
    return std::clamp<qint64>(perPage, 1, 3);
}

} // namespace

// Filters m_nookOrder by the switches and keeps its order. A widget missing from the order is not
// shown even when its switch is on, and one listed twice would appear twice.
NookWidgetList Settings::enabledNook() const {
    NookWidgetList out;
    for (NookWidget widget : m_nookOrder) {
        bool shown = false;
        switch (widget) {
        case NookWidget::pokemon:
            // Two switches must agree: the feature as a whole and its widget.
            shown = m_pokemonEnabled && m_pokemonWidgetEnabled;
            break;
        case NookWidget::music:
            shown = m_musicEnabled;
            break;
        case NookWidget::clock:
            shown = m_clockEnabled;
            break;
        case NookWidget::weather:
            shown = m_weatherEnabled;
            break;
        case NookWidget::quickLinks:
            shown = m_quickLinksEnabled;
            break;
        case NookWidget::water:
            shown = m_waterWidgetEnabled;
            break;
        case NookWidget::agentMonitor:
            // Depends on live state as well as on a switch, so the list, and the pages and widths
            // built from it, can change without any setting changing. The callback runs only while
            // the monitor is on, and it must hold a function.
            shown = m_agentMonitorEnabled && m_env.agentsActive();
            break;
        case NookWidget::ticker:
            shown = m_tickerEnabled;
            break;
        case NookWidget::systemMonitor:
            shown = m_systemMonitorEnabled;
            break;
        }
        if (shown)
            out.append(widget);
    }
    return out;
}

// Cuts the enabled widgets into runs of one page each: seven widgets at three per page give pages
// of 3, 3 and 1, since mid() stops at the end. With no widget enabled the result has no pages at
// all, not one empty page, and callers handle that case separately.
QList<NookWidgetList> Settings::nookPages() const {
    const NookWidgetList widgets = enabledNook();
    const qint64 perPage = clampedPerPage(m_nookPerPage);
    QList<NookWidgetList> pages;
    for (qsizetype i = 0; i < widgets.size(); i += perPage)
        pages.append(widgets.mid(i, perPage));
    return pages;
}

// Gives the widget's own width, without gaps or margins. Both layouts use it: pageWidth() adds the
// widths up, while gridColumnWidths() spreads them over columns.
double Settings::nookWidgetWidth(NookWidget widget) const {
    switch (widget) {
    case NookWidget::pokemon:
        return 260;
    case NookWidget::music:
        return 320;
    case NookWidget::clock:
        return m_clockStyle == ClockStyle::digital ? 210 : 150;
    case NookWidget::weather:
        // A single extra reading is enough for the wide form; more of them don't widen it further.
        return m_weatherShowFeelsLike || m_weatherShowHumidity || m_weatherShowAQI ||
                       m_weatherShowWind
                   ? 250
                   : 185;
    case NookWidget::quickLinks: {
        const double button = m_quickLinksTheme == QuickLinksTheme::card ? 100 : 64;
        // Counts the buttons that really stand in a row, never fewer than one. Two links with five
        // per row and the 64-wide button give 64 * 2 + 24 = 152; without links there is still room
        // for one button. A stored per-row value of zero or less is raised to 1.
        const qint64 perRow = std::min(std::max<qint64>(m_quickLinksPerRow, 1),
                                       std::max<qint64>(m_quickLinks.size(), 1));
        return button * double(perRow) + 24;
    }
    case NookWidget::water:
        return 260;
    case NookWidget::agentMonitor:
        return 320;
    case NookWidget::ticker:
        return 250;
    case NookWidget::systemMonitor:
        return 250;
    }
    // Reached only by a value outside the enumeration, as the cases above all return.
    return 0;
}

// Expects at least one widget; an empty page would count a gap of -25. Music with a digital clock
// gives 25 + (320 + 210) + 44 = 599.
double Settings::pageWidth(const NookWidgetList& page) const {
    double sum = 0;
    for (NookWidget widget : page)
        sum += nookWidgetWidth(widget);
    return kNookGap * double(page.size() - 1) + sum + kNookMargin;
}

// The panel width acts as an addition to the content, not as the total. With the default of 200, a
// page with music alone is 200 + 364 = 564 wide, while music with a digital clock is 200 - 200 +
// 599 = 599. The floor is what the header needs and can widen the page beyond its content;
// LayoutBounds comes last, over the final figure.
double Settings::widthForPage(const NookWidgetList& page, double floor) const {
    const double w = page.isEmpty() ? kEmptyPageWidth : pageWidth(page);
    const double offset = page.size() >= 2 ? kMultiWidgetOffset : 0;
    const double width = std::max(m_panelWidth - offset + w, kMinPageWidth);
    return LayoutBounds::length(std::max(width, floor));
}

// Without an argument the width is measured against the header of the nook pane.
double Settings::expandedWidth() const {
    return expandedWidth(nookTopBarFloor());
}

// Gives the width of the page now selected, which may be narrower than other pages;
// maxExpandedWidth() covers them all.
double Settings::expandedWidth(double floor) const {
    const QList<NookWidgetList> pages = nookPages();
    if (pages.isEmpty())
        return widthForPage({}, floor);
    // The stored page can point past the end once widgets are switched off, so it is brought into
    // range here without being changed: page 2 of two pages reads index 1, and a negative page
    // reads index 0. The empty list has to be ruled out first, since its last index would be -1.
    const qsizetype index = std::min<qint64>(pages.size() - 1, std::max<qint64>(m_nookPage, 0));
    return widthForPage(pages.at(index), floor);
}

// Takes the widest page whichever one is selected, against one common floor that is computed once.
// With no pages it agrees with expandedWidth().
double Settings::maxExpandedWidth() const {
    const double floor = nookTopBarFloor();
    const QList<NookWidgetList> pages = nookPages();
    if (pages.isEmpty())
        return widthForPage({}, floor);
    double widest = 0;
    for (const NookWidgetList& page : pages)
        widest = std::max(widest, widthForPage(page, floor));
    return widest;
}

double Settings::nookTopBarFloor() const {
    return topBarFloor(PanelTab::nook);
}

// The smallest width at which the header fits beside the notch, with the tool tabs on one side and
// the status corner on the other. As the notch sits in the middle, the wider side counts twice.
// With the default settings the status side is 349 and outweighs the tabs, which gives 2 * 349 +
// 200 = 898 on a screen without a notch.
double Settings::topBarFloor(PanelTab pane) const {
    // The width of each tool tab's button in the header.
    const auto term = [this](ToolTab tab) -> double {
        switch (tab) {
        case ToolTab::pokemon:
            return m_pokemonEnabled ? 88 : 0;
        case ToolTab::fileTray:
            return m_fileTrayEnabled ? 62 : 0;
        case ToolTab::calculator:
            return m_calculatorEnabled ? 90 : 0;
        case ToolTab::translate:
            return m_translateEnabled ? 60 : 0;
        case ToolTab::mirror:
            return m_mirrorEnabled ? 70 : 0;
        case ToolTab::focus:
            return m_focusToolEnabled ? 82 : 0;
        case ToolTab::clipboard:
            return m_clipboardEnabled ? 90 : 0;
        case ToolTab::equalizer:
            return m_eqEnabled ? 64 : 0;
        case ToolTab::aquarium:
            // Adds nothing even when its switch is on; the tab still counts in the test for any
            // enabled tab below.
            return 0;
        }
        return 0;
    };
    double tools = 0;
    // Only tabs listed in the order count here. When none of them is enabled the whole tool side
    // is 0, including the nook's own button and the fixed extra at the end.
    const bool anyTabOn = std::any_of(m_toolTabOrder.begin(), m_toolTabOrder.end(),
                                      [this](ToolTab tab) { return isEnabled(tab, *this); });
    if (anyTabOn) {
        // The nook's own button, then the tool tabs the header shows with this pane; on the
        // nook the terms follow the switches alone, whether or not the tab is in the order.
        tools = 64;
        // The aquarium pane is measured with the full set of tabs, like the nook. On the
        // calculator's pane, with the calculator on, the sum is 64 + 90 + 71 = 225.
        if (pane == PanelTab::nook || pane == PanelTab::aquarium) {
            for (ToolTab tab : allCases<ToolTab>())
                tools += term(tab);
        } else {
            // Only the open tool's tab follows the nook's (none on the Bluetooth pane).
            for (ToolTab tab : allCases<ToolTab>())
                if (panelTab(tab) == pane)
                    tools += term(tab);
        }
        // A fixed extra, added once however many tabs are shown.
        tools += 47 + 24;
    }
    // The same as 43 + 40 + 24 below, so a corner that is switched off takes as much room as one
    // with all its items hidden.
    double status = 107;
    if (m_statusCornerEnabled) {
        // Each shown item adds its own width to the fixed 107; all five together come to 242 + 107
        // = 349.
        status = (m_statusShowDate ? 54 : 0) + (m_statusShowClock ? 46 : 0) +
                 (m_statusShowBattery ? 48 : 0) + (m_statusShowBluetooth ? 30 : 0) +
                 (m_statusShowWater ? 64 : 0) + 43 + 40 + 24;
    }
    // When no notch is reported, a width of 200 is still set aside in the middle. The notchWidth
    // callback must hold a function, though it may return no value.
    return 2 * std::max(tools, status) + m_env.notchWidth().value_or(kAssumedNotchWidth);
}

// Positions in this list can differ from those in m_gridPages: when the first stored page is
// empty, the second becomes index 0. Its size also decides whether the panel makes room for a
// pager.
GridPages Settings::nonEmptyGridPages() const {
    GridPages out;
    for (const GridPage& page : m_gridPages)
        if (!page.isEmpty())
            out.append(page);
    return out;
}

// m_gridIslandPage counts the non-empty pages, not the stored ones, and is brought into range for
// the lookup without being changed. With no filled page the result is an empty page, which the
// measuring methods accept.
GridPage Settings::currentGridPage() const {
    const GridPages pages = nonEmptyGridPages();
    if (pages.isEmpty())
        return {};
    return pages.at(std::min<qint64>(pages.size() - 1, std::max<qint64>(m_gridIslandPage, 0)));
}

// Looks at all stored pages and ignores the widgets' switches, so a placed widget that is turned
// off is still reported. The store's grid migration relies on this to avoid adding a second tile
// for the same widget.
QSet<NookWidget> Settings::placedGridWidgets() const {
    QSet<NookWidget> out;
    for (const GridPage& page : m_gridPages)
        for (const IslandTile& tile : page)
            out.insert(tile.widget);
    return out;
}

// Measures the box around the tiles, not the distance from cell 0,0. Tiles covering columns 2 to 3
// and column 4 give three columns, because the empty ones on the left are left out. An empty page
// counts as one cell, so later sums and divisions have at least one row and column.
Settings::Cells Settings::gridBoundCells(const GridPage& page) {
    if (page.isEmpty())
        return {1, 1};
    // The limits start from the first tile; starting from 0 would pull unused cells on the left
    // and at the top into the box. The maxima are exclusive, one past the last cell covered, which
    // is why a plain difference gives the count.
    qint64 minCol = page.first().col, maxCol = minCol + tileCols(page.first().size);
    qint64 minRow = page.first().row, maxRow = minRow + tileRows(page.first().size);
    for (const IslandTile& tile : page) {
        minCol = std::min(minCol, tile.col);
        maxCol = std::max(maxCol, tile.col + tileCols(tile.size));
        minRow = std::min(minRow, tile.row);
        maxRow = std::max(maxRow, tile.row + tileRows(tile.size));
    }
    return {std::max<qint64>(1, maxCol - minCol), std::max<qint64>(1, maxRow - minRow)};
}

// Every column becomes as wide as its most demanding tile needs, and columns are numbered from the
// leftmost tile, so index 0 is the first one in use. An empty page gives a single column of width
// 0.
QList<double> Settings::gridColumnWidths(const GridPage& page) const {
    const Cells cells = gridBoundCells(page);
    QList<double> widths(cells.cols, 0.0);
    if (page.isEmpty())
        return widths;
    qint64 c0 = page.first().col;
    for (const IslandTile& tile : page)
        c0 = std::min(c0, tile.col);
    for (const IslandTile& tile : page) {
        const qint64 span = tileCols(tile.size);
        const double w = nookWidgetWidth(tile.widget);
        // Moves the tile into the numbering that starts at the leftmost column, which matches the
        // size taken from gridBoundCells().
        const qint64 first = tile.col - c0;
        const qint64 last = std::min(cells.cols, first + span);
        // A tile that spans several columns also covers the gaps between them, so those come off
        // before the rest is split: a width of 320 over two columns gives (320 - 8) / 2 = 156
        // each, and 156 + 8 + 156 is 320 again. Narrow widgets are raised to the minimum column
        // width. The span must be at least one.
        const double share =
            std::max((w - kGridGap * double(span - 1)) / double(span), islandGridColWMin);
        // The larger share wins, so the order of the tiles has no effect on the widths.
        for (qint64 c = first; c < last; ++c)
            widths[c] = std::max(widths[c], share);
    }
    return widths;
}

// Adds the gaps between columns but no outer padding, which gridPageWidth() puts on. An empty page
// comes to 0.
double Settings::gridContentWidth(const GridPage& page) const {
    const QList<double> widths = gridColumnWidths(page);
    double sum = 0;
    for (double w : widths)
        sum += w;
    return widths.isEmpty() ? sum : sum + kGridGap * double(widths.size() - 1);
}

// Splits a fixed area among the rows after taking off the gaps. Two rows on the only page get (126
// - 8) / 2 = 59 each; three rows with several pages would get (112 - 16) / 3 = 32 and are raised
// to 40.
double Settings::islandGridRowH(const GridPage& page) const {
    const qint64 rows = gridBoundCells(page).rows;
    const double area = nonEmptyGridPages().size() < 2 ? kGridHeightOnePage : kGridHeightPaged;
    return std::max((area - kGridGap * double(std::max<qint64>(rows - 1, 0))) /
                        double(std::max<qint64>(rows, 1)),
                    kMinGridRowHeight);
}

// Follows the page now selected, so turning the page can change the height. One or two rows come
// to 216 with or without a pager; three rows with a pager hit the minimum row height and give 3 *
// 40 + 16 + 50 + 14 + 40 = 240.
double Settings::islandGridPanelHeight() const {
    const GridPage page = currentGridPage();
    const qint64 rows = gridBoundCells(page).rows;
    const double rowHeight = islandGridRowH(page);
    const double pager = nonEmptyGridPages().size() >= 2 ? 14 : 0;
    return rowHeight * double(rows) + kGridGap * double(rows - 1) + 50 + pager + 40;
}

// Only ever widens: a value that already clears the notch comes back unchanged. A notch of 200
// asks for at least 320, the same as a screen that reports none.
double Settings::notchClearanceWidth(double widthSoFar) const {
    const std::optional<double> notch = m_env.notchWidth();
    return notch ? std::max(widthSoFar, *notch + kNotchClearance)
                 : std::max(widthSoFar, kWidthWithoutNotch);
}

// The padding belongs to the content alone; the floor is already a full header width. LayoutBounds
// is left to the callers, which apply it to the finished size or to the widest page.
double Settings::gridPageWidth(const GridPage& page, double floor) const {
    const double content = gridContentWidth(page) + islandGridHPad;
    return notchClearanceWidth(std::max(content, floor));
}

QSizeF Settings::islandExpandedSize() const {
    return islandExpandedSize(PanelTab::nook);
}

// The pane affects the width only, through the header it shows. In the list layout the width has
// already passed LayoutBounds in widthForPage() and the height is fixed; in the grid layout both
// are computed here and bounded together.
QSizeF Settings::islandExpandedSize(PanelTab pane) const {
    const double floor = topBarFloor(pane);
    if (!m_islandUsesGrid)
        return {expandedWidth(floor), kListPanelHeight};
    return LayoutBounds::size({gridPageWidth(currentGridPage(), floor), islandGridPanelHeight()});
}

// Measures all filled grid pages against the nook's header, whatever pane or page is open, and
// applies the bound once to the widest.
double Settings::islandMaxExpandedWidth() const {
    if (!m_islandUsesGrid)
        return maxExpandedWidth();
    const double floor = nookTopBarFloor();
    double widest = 0;
    for (const GridPage& page : nonEmptyGridPages())
        widest = std::max(widest, gridPageWidth(page, floor));
    return LayoutBounds::length(notchClearanceWidth(widest));
}

// Calls newId once per tile, six times in all, so it must hold a function and should give a
// different id each time. The tiles are all created at column 0, row 0, and both pages go through
// GridLayout::normalize before they are returned.
GridPages Settings::defaultGridPages(const std::function<QUuid()>& newId) {
    auto tile = [&newId](NookWidget widget, TileSize size) {
        return IslandTile{newId(), widget, size, 0, 0};
    };
    GridPage first{tile(NookWidget::music, TileSize::square),
                   tile(NookWidget::clock, TileSize::wide),
                   tile(NookWidget::water, TileSize::small)};
    GridPage second{tile(NookWidget::weather, TileSize::square),
                    tile(NookWidget::quickLinks, TileSize::square),
                    tile(NookWidget::pokemon, TileSize::square)};
    GridLayout::normalize(first);
    GridLayout::normalize(second);
    return {first, second};
}

// The list of enabledNook() with each widget wrapped in a variant that keeps its enum type.
QVariantList Settings::enabledNookVariant() const {
    QVariantList out;
    for (NookWidget widget : enabledNook())
        out.append(QVariant::fromValue(widget));
    return out;
}

QVariantList Settings::nookPagesVariant() const {
    QVariantList out;
    for (const NookWidgetList& page : nookPages()) {
        QVariantList widgets;
        for (NookWidget widget : page)
            widgets.append(QVariant::fromValue(widget));
        // The explicit QVariant keeps the page as one nested element. Appending the bare list
        // would join its widgets to the outer list and lose the page borders.
        out.append(QVariant(widgets));
    }
    return out;
}

} // namespace nimbrel
