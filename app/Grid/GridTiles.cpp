/*
 * Holds the arithmetic behind two tiles, without state of its own. For the quick links, paging
 * combines the button, row and dot measures to split the links into pages, and the page helpers
 * then keep indices in range and turn drags into steps. For water, progress works out the day's
 * share of the goal, and two layouts size the vessel and button from the space given.
 */
#include "app/Grid/GridTiles.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace GridQuickLinks {

namespace {

double rowGap(const Metrics& m) {
    return m.compact ? 8 : 12;
}
double buttonGap(const Metrics& m) {
    return m.compact ? 10 : 14;
}
double side(const Metrics& m) {
    return m.compact ? 38 : 46;
}
double nameLine(const Metrics& m) {
    if (!m.showName)
        return 0;
    return m.theme == QuickLinksTheme::card ? 22 : 18;
}

} // namespace

double buttonWidth(const Metrics& m) {
    return m.theme == QuickLinksTheme::card ? 1.9 * side(m) : side(m);
}

int perRow(double w, const Metrics& m) {
    const double g = buttonGap(m);
    // A row of n buttons has n - 1 gaps, so one gap is added to the width before dividing. With
    // width 300, gap 14 and buttons of 46, 314 / 60 gives 5. The floor of 1 keeps later divisions
    // valid.
    return std::max(1, int(std::trunc((w + g) / (g + buttonWidth(m)))));
}

int rowsFit(double h, const Metrics& m) {
    const double r = rowGap(m);
    return std::max(1, int(std::trunc((h + r) / (side(m) + nameLine(m) + r))));
}

double dotsWidth(int pages) {
    return pages <= 0 ? 0 : pages * kDotWidth + (pages - 1) * kDotSpacing;
}

int dotsFit(double width) {
    return std::max(0, int(std::floor((width + kDotSpacing) / (kDotWidth + kDotSpacing))));
}

// Tries the full area first and pages only if the links do not fit. Page counts round up: 11 links
// at 5 a page make (11 + 4) / 5 = 3 pages.
Paging paging(int linkCount, double w, double h, const Metrics& m) {
    Paging p;
    p.perRow = perRow(w, m);
    if (p.perRow * rowsFit(h, m) >= linkCount) {
        p.perPage = linkCount;
        return p;
    }
    p.paged = true;
    // A lone dot says nothing: fewer than two that fit draw none, and the drag still pages.
    const auto dotsFor = [](int pages, double room) {
        const int fit = dotsFit(room);
        return fit < 2 ? 0 : std::min(pages, fit);
    };
    if (h - kDotsStrip < side(m) + nameLine(m)) {
        // No room for the strip under a row: the dots go at the row's end. The row keeps
        // room for two dots; the dots are then as many as the pages, or as the room left
        // holds.
        p.dotsBeside = true;
        p.perRow = perRow(w - dotsWidth(2) - kDotsGap, m);
        p.perPage = std::max(1, p.perRow * rowsFit(h, m));
        p.pages = (linkCount + p.perPage - 1) / p.perPage;
        // Measured from the buttons that really fit, since rounding down to whole buttons can
        // leave room for more than the two reserved dots.
        const double buttons = p.perRow * buttonWidth(m) + (p.perRow - 1) * buttonGap(m);
        p.dots = dotsFor(p.pages, w - buttons - kDotsGap);
        return p;
    }
    p.perPage = std::max(1, p.perRow * rowsFit(h - kDotsStrip, m));
    p.pages = (linkCount + p.perPage - 1) / p.perPage;
    p.dots = dotsFor(p.pages, w);
    return p;
}

// Slides the window of dots to keep the shown page near its middle. With 10 pages and 5 dots, page
// 4 starts at dot 2, while page 9 is held at 5 so the window ends on the last page.
int firstDot(int shownPage, int pages, int dots) {
    if (dots <= 0 || dots >= pages)
        return 0;
    return std::clamp(shownPage - dots / 2, 0, pages - dots);
}

int shownPage(int page, int pages) {
    return std::clamp(page, 0, std::max(pages - 1, 0));
}

int goPage(int target, int pages) {
    // The lower bound is applied last, so zero pages give 0 and not -1.
    return std::max(std::min(target, pages - 1), 0);
}

// Only a mainly horizontal drag past the threshold counts: leftwards gives the next page,
// rightwards the previous one.
int dragStep(double dx, double dy) {
    if (!(std::abs(dx) > std::abs(dy)))
        return 0;
    if (dx < -kDragThreshold)
        return 1;
    if (dx > kDragThreshold)
        return -1;
    return 0;
}

} // namespace GridQuickLinks

namespace GridWater {

Progress progress(qint64 consumedML, const QDateTime& consumedDate, qint64 goalML,
                  const QDateTime& now, const QTimeZone& zone) {
    Progress p;
    // Both times are converted to the same zone before their dates are compared, so an amount from
    // another calendar day counts as 0.
    const bool today = consumedDate.isValid() &&
                       consumedDate.toTimeZone(zone).date() == now.toTimeZone(zone).date();
    p.consumed = today ? consumedML : 0;
    p.goal = std::max<qint64>(goalML, 1);
    p.fraction = std::min(double(p.consumed) / double(p.goal), 1.0);
    // Truncated, so 100 appears only once the goal is met: 1999 of 2000 shows 99.
    p.percent = int(std::trunc(p.fraction * 100));
    return p;
}

Layout wideLayout(double h) {
    Layout l;
    l.vesselH = std::max(24.0, std::min(42.0, h));
    l.vesselW = l.vesselH * 50 / 68;
    l.buttonSide = std::clamp(h - 4, 22.0, 30.0);
    return l;
}

// The vessel keeps a 50 to 68 shape at any height. A 100 by 90 area gives a height of 68, a width
// of 50 and a button of 28.
Layout tallLayout(double w, double h) {
    Layout l;
    l.vesselH = std::clamp(h - 22, 34.0, 78.0);
    l.vesselW = l.vesselH * 50 / 68;
    l.buttonSide = std::clamp(0.28 * w, 24.0, 32.0);
    return l;
}

} // namespace GridWater

} // namespace nimbrel
