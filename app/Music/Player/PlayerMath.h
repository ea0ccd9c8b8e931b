#pragma once

#include "app/Music/LyricsFetcher.h"

#include <QList>
#include <QString>

#include <optional>

// The numbers and rules of the expanded player, its seek bar and its lyric views, kept
// apart from the views so they can be checked exactly.
namespace nimbrel::PlayerMath {

// "m:ss" of whole seconds (cut toward zero); minutes are not folded into hours (3725 s
// reads "62:05"). Negative and non-finite values read "0:00".
QString timeText(double seconds);

// ---- seek bar --------------------------------------------------------------------------

// The seek bar refreshes this often while the track plays, and this rarely while paused
// (then it redraws only when its record changes).
inline constexpr int kSeekTickPlayingMs = 500;
inline constexpr int kSeekTickPausedMs = 3600 * 1000;

// What the bar draws at one instant.
struct SeekBarState {
    double fraction = 0;     // of the bar that is filled, 0…1
    double shownElapsed = 0; // the leading label's seconds
    bool active = false;     // grown, with its knob
};

// `dragFraction` is the pointer's fraction during a drag, absent otherwise.
SeekBarState seekBarState(double liveElapsed, double duration, std::optional<double> dragFraction,
                          bool canSeek, bool hover);

// The fraction under the pointer at `x` (bar coordinates), clamped to 0…1; absent when the
// track cannot seek or the bar has not been measured yet.
std::optional<double> dragFraction(double x, double barWidth, bool canSeek);

// The position a drag that ends at `x` seeks to, in seconds; absent when nothing is sent.
std::optional<double> seekTarget(double x, double barWidth, double duration, bool canSeek);

// The filled part is never quite empty, so the fill's mask keeps a size.
inline double fillScale(double fraction) {
    return fraction > 0.001 ? fraction : 0.001;
}

// ---- lyric views -----------------------------------------------------------------------

inline constexpr int kLyricTickPlayingMs = 300;
inline constexpr int kLyricTickPausedMs = 3600 * 1000;

// How a row of the lyric panel looks, by its place relative to the current line (0 the
// current line, negative lines already sung, positive lines to come).
struct LyricRowStyle {
    double pointSize = 0;
    bool bold = false; // else semibold
    double opacity = 1;
    int maxLines = 1;
    double minScale = 1; // the text may shrink to this share of its size
};
LyricRowStyle lyricRowStyle(int role, bool compact);

// The text of row `j` of a block around `anchor` (the current line, -1 for none): a note
// for the centre row when there is no current line and for lines without words, a blank
// for indices outside the lines.
QString lyricRowText(const LyricLines& lines, int j, int anchor);

// Gap between rows, and the margin above and below a block.
inline double lyricRowSpacing(bool compact) {
    return compact ? 3 : 4;
}
inline constexpr double kLyricBlockMargin = 2;

// Height of a block of 2 × span + 1 rows: the current row is `currentRowHeight` high, every
// other row `sideRowHeight`.
double lyricBlockHeight(int span, double currentRowHeight, double sideRowHeight, bool compact);

// The widest block that fits `available` height: five rows (never when compact), else
// three, else the current row alone.
int lyricSpanThatFits(double available, double currentRowHeight, double sideRowHeight,
                      bool compact);

// Height of the lyric title line: one or two lines of the title font and 3 points.
inline double lyricTitleHeight(double fontSize, bool twoLines) {
    return (fontSize + 3) * (twoLines ? 2 : 1);
}
// The lyric title line may shrink to this share of its size before it is cut.
inline constexpr double kLyricTitleMinScale = 0.72;

// ---- the control row ----------------------------------------------------------------------

// The row's buttons: previous and next, the play circle, the lyric button, the close button.
inline constexpr double kSkipButtonWidth = 26;
inline constexpr double kPlayButtonWidth = 30;
inline constexpr double kLyricButtonWidth = 26;
inline constexpr double kCloseButtonWidth = 28;
// The spacing the row is drawn with when its column has room, and the least it narrows to.
inline constexpr double kControlSpacing = 16;
inline constexpr double kControlMinSpacing = 8;
// The lyric button while there are no lyrics to show: dimmed, but its symbol still reads at
// 3:1 on the black island.
inline constexpr double kLyricButtonDimmedOpacity = 0.5;

// How the control row fits its column: the spacing between its buttons and a uniform scale
// of the whole row about its leading edge.
struct ControlRowFit {
    double spacing = kControlSpacing;
    double scale = 1;
    double width = 0; // of the row as drawn (scaled)
    friend bool operator==(const ControlRowFit&, const ControlRowFit&) = default;
};

// The buttons' widths in their order and the column's width (0 or less: not measured yet,
// the row as designed). A row wider than its column narrows its spacing first, down to
// kControlMinSpacing, and then scales as a whole, so it never leaves the column.
ControlRowFit controlRowFit(const QList<double>& buttonWidths, double available);

// ---- the player's layout -----------------------------------------------------------------

struct PlayerInputs {
    bool compact = false;
    std::optional<double> artSize; // absent: the default edge
    bool tight = false;
    bool lyricsEnabled = true;
    bool lyricsPanel = false;
    bool hasLyrics = false;
    bool lyricsNotFound = false; // the lookup for this track answered with nothing
    bool showProgressBar = true;
    double duration = 0;
    QString app;
    QString artist;
    QString album;
    bool supportsSkip = false;
    double width = 0; // the player's, 0 while not measured
};

struct PlayerLayout {
    double artEdge = 126;
    double artCorner = 16;
    double rowSpacing = 18;  // between the artwork and the text column
    double stackSpacing = 3; // inside the text column
    double spacerMin = 4;    // least room between the name lines and the title
    double titleGap = 5;     // below the title line
    double controlsGap = 1;  // above the control row
    bool panelShown = false; // the lyric panel replaces the artwork and the name lines
    bool lyricTitle = true;  // the title line follows the lyrics (else the plain marquee)
    bool titleTwoLines = true;
    bool seekBarShown = false;
    bool lyricButtonShown = true;
    bool lyricButtonEnabled = false;
    // The lyric button's hover help (a text key) and its opacity: dimmed while there are no
    // lyrics, and saying so once the lookup found none.
    QString lyricButtonHelpKey;
    double lyricButtonOpacity = 1;
    QString artistLine;
    QString albumLine;
    double columnWidth = 0; // of the text column, 0 while not measured
    ControlRowFit controls;
};
PlayerLayout playerLayout(const PlayerInputs& in);

} // namespace nimbrel::PlayerMath
