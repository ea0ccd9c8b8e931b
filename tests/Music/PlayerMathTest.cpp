// The player's numbers: time labels, the seek bar's fill and drag, the lyric rows and the
// layout switches of the expanded player.
#include "app/Music/Player/PlayerMath.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nimbrel {
namespace {

using namespace PlayerMath;

TEST(PlayerMathTest, TimeText) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},
        {-1, "0:00"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"},
        {59.99, "0:59"}, // cut, never rounded up
        {61, "1:01"},
        {3725, "62:05"}, // no hours
        {4500, "75:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(PlayerMathTest, SeekBarFollowsThePlayerOrTheDrag) {
    // Live position over the length, clamped.
    EXPECT_DOUBLE_EQ(seekBarState(50, 200, std::nullopt, true, false).fraction, 0.25);
    EXPECT_DOUBLE_EQ(seekBarState(250, 200, std::nullopt, true, false).fraction, 1);
    // No length: an empty bar, the fill's mask keeps a sliver.
    const auto empty = seekBarState(12, 0, std::nullopt, true, false);
    EXPECT_DOUBLE_EQ(empty.fraction, 0);
    EXPECT_DOUBLE_EQ(fillScale(empty.fraction), 0.001);
    EXPECT_DOUBLE_EQ(empty.shownElapsed, 12);

    // During a drag the bar and the leading label show the time under the pointer.
    const auto dragged = seekBarState(50, 200, 0.75, true, false);
    EXPECT_DOUBLE_EQ(dragged.fraction, 0.75);
    EXPECT_DOUBLE_EQ(dragged.shownElapsed, 150);
    EXPECT_TRUE(dragged.active);

    // Grown only for a player that can seek, under the pointer or in a drag.
    EXPECT_TRUE(seekBarState(0, 200, std::nullopt, true, true).active);
    EXPECT_FALSE(seekBarState(0, 200, std::nullopt, true, false).active);
    EXPECT_FALSE(seekBarState(0, 200, std::nullopt, false, true).active);
}

TEST(PlayerMathTest, DragEndsInOneClampedSeek) {
    const struct {
        const char* name;
        double x, width, duration;
        bool canSeek;
        std::optional<double> target;
    } cases[] = {
        {"click without moving", 50, 200, 240, true, 60},
        {"past the trailing edge", 260, 200, 240, true, 240},
        {"before the leading edge", -30, 200, 240, true, 0},
        {"bar not measured yet", 50, 0, 240, true, std::nullopt},
        {"player cannot seek", 50, 200, 240, false, std::nullopt},
        {"pointer lost", std::numeric_limits<double>::quiet_NaN(), 200, 240, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto target = seekTarget(c.x, c.width, c.duration, c.canSeek);
        ASSERT_EQ(target.has_value(), c.target.has_value()) << c.name;
        if (target) {
            EXPECT_DOUBLE_EQ(*target, *c.target) << c.name;
        }
        EXPECT_EQ(dragFraction(c.x, c.width, c.canSeek).has_value(), c.target.has_value())
            << c.name;
    }
}

TEST(PlayerMathTest, LyricRowStyles) {
    const struct {
        int role;
        bool compact;
        double size;
        bool bold;
        double opacity;
        int lines;
        double minScale;
    } cases[] = {
        {0, false, 16.5, true, 1.0, 2, 0.85}, {0, true, 14.5, true, 1.0, 2, 0.85},
        {1, false, 12.5, false, 0.6, 1, 1},   {2, true, 11.5, false, 0.35, 1, 1},
        {5, false, 12.5, false, 0.35, 1, 1},  {-1, false, 12.5, false, 0.3, 1, 1},
        {-2, true, 11.5, false, 0.16, 1, 1},  {-7, false, 12.5, false, 0.16, 1, 1},
    };
    for (const auto& c : cases) {
        const auto s = lyricRowStyle(c.role, c.compact);
        EXPECT_DOUBLE_EQ(s.pointSize, c.size) << c.role << c.compact;
        EXPECT_EQ(s.bold, c.bold) << c.role;
        EXPECT_DOUBLE_EQ(s.opacity, c.opacity) << c.role;
        EXPECT_EQ(s.maxLines, c.lines) << c.role;
        EXPECT_DOUBLE_EQ(s.minScale, c.minScale) << c.role;
    }
}

TEST(PlayerMathTest, LyricRowTexts) {
    const LyricLines lines{
        {10, QStringLiteral("First")}, {20, QString()}, {30, QStringLiteral("Third")}};
    const QString note = QStringLiteral("\u266A");
    // No current line: a note in the centre, blanks above it, the first lines below it.
    EXPECT_EQ(lyricRowText(lines, -1, -1), note);
    EXPECT_EQ(lyricRowText(lines, -2, -1), QStringLiteral(" "));
    EXPECT_EQ(lyricRowText(lines, 0, -1), QStringLiteral("First"));
    // An instrumental gap shows a note; indices past the end are blank.
    EXPECT_EQ(lyricRowText(lines, 1, 1), note);
    EXPECT_EQ(lyricRowText(lines, 3, 2), QStringLiteral(" "));
    EXPECT_EQ(lyricRowText({}, -1, -1), note);
    EXPECT_EQ(lyricRowText({}, 0, -1), QStringLiteral(" "));
}

TEST(PlayerMathTest, LyricPanelShowsTheWidestBlockThatFits) {
    // Current row 22 high, side rows 16, gaps 4 (3 compact), margins 2 + 2.
    const double five = lyricBlockHeight(2, 22, 16, false);
    const double three = lyricBlockHeight(1, 22, 16, false);
    EXPECT_DOUBLE_EQ(five, 4 + 22 + 4 * 16 + 4 * 4);
    EXPECT_DOUBLE_EQ(three, 4 + 22 + 2 * 16 + 2 * 4);
    EXPECT_EQ(lyricSpanThatFits(five, 22, 16, false), 2);
    EXPECT_EQ(lyricSpanThatFits(five - 0.5, 22, 16, false), 1);
    EXPECT_EQ(lyricSpanThatFits(three - 0.5, 22, 16, false), 0);
    // Compact never shows five rows, however much room there is.
    EXPECT_EQ(lyricSpanThatFits(1000, 22, 16, true), 1);
    // Not even the current row fits: it still shows alone (clipped).
    EXPECT_EQ(lyricSpanThatFits(0, 22, 16, true), 0);
}

TEST(PlayerMathTest, PlayerLayoutSwitches) {
    PlayerInputs base;
    base.app = QStringLiteral("mpv");
    base.artist = QStringLiteral("Artist");
    base.album = QStringLiteral("Album");
    base.duration = 200;
    base.hasLyrics = true;

    {
        const auto l = playerLayout(base);
        EXPECT_DOUBLE_EQ(l.artEdge, 126);
        EXPECT_DOUBLE_EQ(l.artCorner, 16);
        EXPECT_TRUE(l.titleTwoLines);
        EXPECT_TRUE(l.seekBarShown);
        EXPECT_FALSE(l.panelShown); // the panel setting is off
        EXPECT_TRUE(l.lyricTitle);
    }
    {
        auto in = base;
        in.compact = true;
        in.artSize = 64;
        const auto l = playerLayout(in);
        EXPECT_DOUBLE_EQ(l.artEdge, 64);
        EXPECT_DOUBLE_EQ(l.artCorner, 12);
        EXPECT_DOUBLE_EQ(l.titleGap, 3);
        EXPECT_FALSE(l.titleTwoLines); // a given art size asks for one line
    }
    {
        // Panel on: shown only with lyrics present.
        auto in = base;
        in.lyricsPanel = true;
        EXPECT_TRUE(playerLayout(in).panelShown);
        in.hasLyrics = false;
        const auto l = playerLayout(in);
        EXPECT_FALSE(l.panelShown);
        EXPECT_TRUE(l.lyricButtonShown);
        EXPECT_FALSE(l.lyricButtonEnabled);
    }
    {
        // Tight: no panel and no lyric button whatever the settings; small gaps.
        auto in = base;
        in.tight = true;
        in.lyricsPanel = true;
        const auto l = playerLayout(in);
        EXPECT_FALSE(l.panelShown);
        EXPECT_FALSE(l.lyricButtonShown);
        EXPECT_FALSE(l.titleTwoLines);
        EXPECT_DOUBLE_EQ(l.stackSpacing, 2);
        EXPECT_DOUBLE_EQ(l.spacerMin, 1);
        EXPECT_DOUBLE_EQ(l.titleGap, 0);
        EXPECT_DOUBLE_EQ(l.controlsGap, 0);
    }
    {
        // A length of exactly one second, or the bar switched off: no seek bar.
        auto in = base;
        in.duration = 1;
        EXPECT_FALSE(playerLayout(in).seekBarShown);
        in.duration = 200;
        in.showProgressBar = false;
        EXPECT_FALSE(playerLayout(in).seekBarShown);
    }
    {
        // Lyrics off: the plain scrolling title, no lyric button, no panel.
        auto in = base;
        in.lyricsEnabled = false;
        in.lyricsPanel = true;
        const auto l = playerLayout(in);
        EXPECT_FALSE(l.lyricTitle);
        EXPECT_FALSE(l.lyricButtonShown);
        EXPECT_FALSE(l.panelShown);
    }
    {
        // Empty names fall back to the player's name.
        auto in = base;
        in.artist.clear();
        in.album.clear();
        const auto l = playerLayout(in);
        EXPECT_EQ(l.artistLine, QStringLiteral("mpv"));
        EXPECT_EQ(l.albumLine, QStringLiteral("mpv"));
    }
}

// The designed row (26 + 30 + 26 + 26 + 28 with four gaps of 16, 200 wide) overflows the
// text column of the music peek (178) and of narrower nook widgets: it narrows its spacing
// first, then scales, and never leaves the column.
TEST(PlayerMathTest, ControlRowFitsItsColumn) {
    struct Case {
        const char* name;
        bool compact;
        bool supportsSkip;
        bool lyrics;
        double playerWidth;
        double spacing;
        double scale;
    };
    const Case cases[] = {
        {"not measured yet: as designed", false, true, true, 0, 16, 1},
        {"a roomy column: as designed", false, true, true, 400, 16, 1},
        {"exactly the designed width", false, true, true, 126 + 18 + 200, 16, 1},
        {"the music peek's column of 178: narrower spacing", false, true, true, 322, 10.5, 1},
        {"the least spacing still fits", false, true, true, 144 + 168, 8, 1},
        {"a nook widget's column of 138: scaled", true, true, true, 238, 8, 138.0 / 168},
        {"three buttons without skip fit as designed", false, false, true, 322, 16, 1},
        {"no lyric button: more room", false, true, false, 144 + 140, 10, 1},
    };
    for (const Case& c : cases) {
        PlayerInputs in;
        in.compact = c.compact;
        in.supportsSkip = c.supportsSkip;
        in.lyricsEnabled = c.lyrics;
        in.width = c.playerWidth;
        const PlayerLayout l = playerLayout(in);
        EXPECT_DOUBLE_EQ(l.controls.spacing, c.spacing) << c.name;
        EXPECT_DOUBLE_EQ(l.controls.scale, c.scale) << c.name;
        if (c.playerWidth > 0) {
            EXPECT_LE(l.controls.width, l.columnWidth + 1e-9) << c.name << ": inside its column";
        }
    }
}

} // namespace
} // namespace nimbrel
