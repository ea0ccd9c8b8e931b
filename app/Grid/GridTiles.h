#pragma once

#include "app/Settings/SettingsValues.h"

#include <QDateTime>
#include <QTimeZone>

namespace nimbrel {

// The arithmetic of the quick-links tile: how many buttons fit in a row and how many rows
// fit, and how the links are cut into pages when they do not all fit. The sizes match the
// quick-links view's buttons.
namespace GridQuickLinks {

struct Metrics {
    QuickLinksTheme theme = QuickLinksTheme::circle;
    bool compact = false;
    bool showName = false;
};

inline constexpr double kDotsStrip = 16;
// A page dot's frame is 16 wide; dots stand 3 apart.
inline constexpr double kDotWidth = 16;
inline constexpr double kDotSpacing = 3;
// Between the buttons and the dots when the dots stand beside the buttons.
inline constexpr double kDotsGap = 4;
// A horizontal drag must go further than this to turn the page.
inline constexpr double kDragThreshold = 24;

double buttonWidth(const Metrics& m);
int perRow(double w, const Metrics& m);
int rowsFit(double h, const Metrics& m);

struct Paging {
    bool paged = false;
    int perRow = 1;
    int perPage = 0; // links per page; all of them when not paged
    int pages = 1;
    // A tile too low for a row of buttons over the dots' strip has its dots at the end of
    // the row instead, in a width of dotsWidth(dots) + kDotsGap taken from the buttons.
    bool dotsBeside = false;
    // The dots drawn: one a page while they fit the tile, else as many as fit (a window
    // on the pages that follows the page shown); 0 when not even two fit.
    int dots = 0;
};
// The width of a row of `pages` dots.
double dotsWidth(int pages);
// How many dots a row so wide holds.
int dotsFit(double width);
Paging paging(int linkCount, double w, double h, const Metrics& m);
// The page the first drawn dot stands for: the window of `dots` dots keeps the page shown
// in its middle where it can, and never runs past the first or the last page.
int firstDot(int shownPage, int pages, int dots);
// The page shown for a stored page index.
int shownPage(int page, int pages);
// Where a paging action lands: limited to the last page, then to at least 0.
int goPage(int target, int pages);
// -1, 0 or +1: the page step a finished drag asks for.
int dragStep(double dx, double dy);

} // namespace GridQuickLinks

// The water tile: today's share of the goal and the sizes of its two layouts.
namespace GridWater {

struct Progress {
    qint64 consumed = 0; // today's millilitres; an earlier day's count shows as 0
    qint64 goal = 1;     // at least 1
    double fraction = 0; // consumed / goal, at most 1
    int percent = 0;     // fraction × 100, truncated
};
Progress progress(qint64 consumedML, const QDateTime& consumedDate, qint64 goalML,
                  const QDateTime& now, const QTimeZone& zone);

struct Layout {
    double vesselW = 0;
    double vesselH = 0;
    double buttonSide = 0;
};
// A wide tile: vessel beside the numbers, buttons side by side.
Layout wideLayout(double h);
// Square and larger: vessel with the percent on it, buttons stacked.
Layout tallLayout(double w, double h);

} // namespace GridWater

} // namespace nimbrel
