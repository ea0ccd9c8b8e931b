// The rules behind the agent views: the two formatters, the compact summary, the panel's
// rows and header, the scroll bar, the peek's lines, the preview's samples, the glyphs'
// geometry, and the view-model that carries all of it to QML.
#include "app/Agent/Views/AgentGlyphs.h"
#include "app/Agent/Views/AgentListModel.h"
#include "app/Agent/Views/AgentPanel.h"
#include "app/Agent/Views/AgentSessionList.h"
#include "app/Agent/Views/AgentStyle.h"
#include "app/Localization/CurrentLanguage.h"
#include "tests/Settings/SettingsFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <string>

namespace nimbrel {
namespace {

using AgentPanel::Options;

// A fixed present in seconds, passed in wherever a time is needed, so that elapsed texts don't
// depend on the real clock.
constexpr double kNow = 1'800'000'000;

AgentSession session(std::string id, AgentState state, std::int64_t tokens = 0,
                     std::optional<std::string> project = std::nullopt) {
    AgentSession s;
    s.id = std::move(id);
    s.agentKind = AgentKind::claude;
    s.state = state;
    s.tokens = tokens;
    s.project = std::move(project);
    // Each session has been in its state for 30 seconds unless a test changes it. The ListModel
    // tests count on rows that read "30s" at kNow.
    s.stateSince = kNow - 30;
    return s;
}

// Seven sessions of mixed states, as the store would list them.
std::vector<AgentSession> sevenSessions() {
    // Two working, one waiting, two done and two registered. The million tokens sit in the last
    // session, beyond the five rows listed by default, so a total over the listed rows alone would
    // come out as 3,500.
    return {session("a", AgentState::working, 1000, "/w/a"),
            session("b", AgentState::working, 0, "/w/b"),
            session("c", AgentState::waiting, 2500, "/w/c"),
            session("d", AgentState::done, 0, "/w/d"),
            session("e", AgentState::done, 0, "/w/e"),
            session("f", AgentState::registered, 0, "/w/f"),
            session("g", AgentState::registered, 1'000'000, "/w/g")};
}

// The language is shared by the whole process, so tests that compare English texts set it first
// and put Vietnamese back afterwards. Leaving it changed would affect the tests that run later.
class English : public ::testing::Test {
protected:
    English() { setCurrentAppLang(AppLang::en); }
    ~English() override { setCurrentAppLang(AppLang::vi); }
};

// ---- formatters ------------------------------------------------------------------------

TEST(AgentFormat, ElapsedTimeInWholeUnits) {
    // Units are cut off, not rounded: 42.7 reads "42s", and 3725 seconds, which is 1 hour, 2
    // minutes and 5 seconds, reads "1h2m". Hours don't turn into days, so 90000 seconds give 25h.
    // A negative age counts as zero.
    const struct {
        double seconds;
        const char* text;
    } cases[] =
        {
            {0, "0s"},      {0.99, "0s"},     {42.7, "42s"},  {59, "59s"},
            {60, "1m"},     {3599, "59m"},    {3600, "1h0m"}, {3725, "1h2m"},
            {7500, "2h5m"}, {90000, "25h0m"}, {-5, "0s"}, // a start in the future
        };
    for (const auto& c : cases)
        EXPECT_EQ(AgentFormat::elapsedString(kNow - c.seconds, kNow), c.text) << c.seconds;
}

TEST(AgentFormat, TokenCountsWithOneDecimal) {
    // The unit is chosen from the raw count, before rounding. So 999,950 is still in thousands and
    // its 999.95 rounds up to "1000.0k"; "M" starts at exactly 1,000,000. There is no larger unit,
    // hence "2345.7M".
    const struct {
        std::int64_t n;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.0k"},
        {1049, "1.0k"},
        {128400, "128.4k"},
        {999950, "1000.0k"},
        {999999, "1000.0k"},
        {1000000, "1.0M"},
        {1500000, "1.5M"},
        {2'345'678'901, "2345.7M"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgentFormat::tokenString(c.n), c.text) << c.n;
}

// ---- compact summary -------------------------------------------------------------------

TEST_F(English, CompactSummaryPrefersWaitingThenWorkingThenDone) {
    const struct {
        // In the order working, waiting, done: {1, 2, 0} has two sessions that wait, and they win
        // over the working one. Only the waiting text names its number, with a singular form for
        // one.
        AgentPanel::Counts counts;
        AgentState state;
        bool applies;
        const char* text;
    } cases[] = {
        {{1, 2, 0}, AgentState::waiting, true, "2 need input"},
        {{0, 1, 0}, AgentState::waiting, true, "1 needs input"},
        {{3, 0, 4}, AgentState::working, true, "Working"},
        {{0, 0, 1}, AgentState::done, true, "Done"},
        // Only registered sessions: the rule still gives a state, but nothing applies.
        {{0, 0, 0}, AgentState::working, false, "Working"},
    };
    for (const auto& c : cases) {
        const AgentPanel::Summary summary = AgentPanel::summarize(c.counts);
        EXPECT_EQ(summary.state, c.state) << c.text;
        EXPECT_EQ(summary.applies, c.applies) << c.text;
        // The text comes back even when the summary doesn't apply, so a caller has to check
        // applies before showing it.
        EXPECT_EQ(AgentPanel::compactText(c.counts), c.text);
    }
}

// ---- the panel -------------------------------------------------------------------------

TEST_F(English, PanelListsMaxRowsAndCountsEverySession) {
    // Default options list five rows, which leaves 7 - 5 = 2 for the "more" line.
    const AgentPanel::Content panel = AgentPanel::build(sevenSessions(), Options{}, kNow);

    ASSERT_EQ(panel.rows.size(), 5u);
    EXPECT_EQ(panel.rows.front().id, "a");
    EXPECT_EQ(panel.rows.back().id, "e");
    EXPECT_EQ(panel.more, "+2 more");
    // A divider between rows, none under the last listed one, "more" line or not.
    for (std::size_t i = 0; i < panel.rows.size(); ++i)
        EXPECT_EQ(panel.rows[i].divider, i + 1 < panel.rows.size()) << i;
    // The header covers the sessions that are not listed too.
    ASSERT_EQ(panel.chips.size(), 3u);
    // Chips come in the order working, waiting, done. The two registered sessions get none, so the
    // counts add up to 5 and not 7.
    EXPECT_EQ(panel.chips[0].state, AgentState::working);
    EXPECT_EQ(panel.chips[0].count, 2);
    EXPECT_EQ(panel.chips[1].state, AgentState::waiting);
    EXPECT_EQ(panel.chips[1].count, 1);
    EXPECT_EQ(panel.chips[2].state, AgentState::done);
    EXPECT_EQ(panel.chips[2].count, 2);
    EXPECT_EQ(panel.tokenTotal, "Σ 1.0M") << "1,003,500 tokens, the last session's included";
}

TEST_F(English, PanelRowCountBelowOneListsOneRow) {
    // A limit of zero or less is raised to one. The single row is then also the last, so it has no
    // divider, and 7 - 1 = 6 remain.
    for (std::int64_t maxRows : {0, -3}) {
        Options options;
        options.maxRows = maxRows;
        const AgentPanel::Content panel = AgentPanel::build(sevenSessions(), options, kNow);
        ASSERT_EQ(panel.rows.size(), 1u) << maxRows;
        EXPECT_FALSE(panel.rows[0].divider);
        EXPECT_EQ(panel.more, "+6 more");
    }
    Options all;
    // A limit above the number of sessions lists them all and leaves the "more" text empty.
    all.maxRows = 100;
    const AgentPanel::Content panel = AgentPanel::build(sevenSessions(), all, kNow);
    EXPECT_EQ(panel.rows.size(), 7u);
    EXPECT_TRUE(panel.more.isEmpty());
}

TEST_F(English, PanelRowShowsWhatTheSettingsAsk) {
    // The path ends in a slash on purpose: the name is its last folder, not the empty part after
    // the slash.
    AgentSession s = session("x", AgentState::working, 128400, "/home/me/nimbrel/");
    s.model = "Opus";
    s.message = "Reading files";
    s.stateSince = kNow - 75;

    AgentPanel::Row row = AgentPanel::build({s}, Options{}, kNow).rows.at(0);
    EXPECT_EQ(row.name, "nimbrel");
    EXPECT_EQ(row.agent, "Claude");
    EXPECT_EQ(row.model, "Opus");
    EXPECT_EQ(row.activity, "Reading files");
    EXPECT_EQ(row.stateLabel, "Working");
    EXPECT_EQ(row.elapsed, "1m");
    EXPECT_EQ(row.tokens, "128.4k");

    Options off;
    // Switching a part off empties its text and leaves the row in place. Switching tokens off also
    // empties the header's total, although the session has 128,400.
    off.showModel = off.showActivity = off.showElapsed = off.showTokens = false;
    const AgentPanel::Content hidden = AgentPanel::build({s}, off, kNow);
    row = hidden.rows.at(0);
    EXPECT_TRUE(row.model.isEmpty());
    EXPECT_TRUE(row.activity.isEmpty());
    EXPECT_TRUE(row.elapsed.isEmpty());
    EXPECT_TRUE(row.tokens.isEmpty());
    EXPECT_TRUE(hidden.tokenTotal.isEmpty());
    EXPECT_EQ(row.stateLabel, "Working") << "the state label always shows";
}

// The hook writes its activity phrases as text-table keys (it runs without the tables), so a
// session's activity reads in the interface language; an agent's own message stays as it is.
TEST_F(English, ActivityPhrasesReadInTheInterfaceLanguage) {
    // Written as a key, this is looked up in the text table.
    AgentSession compiling = session("x", AgentState::working);
    compiling.message = "agent.activity.run.0";
    AgentSession own = session("y", AgentState::waiting);
    // Begins like a key but goes on with a space, so a test on the bare words "agent.activity"
    // would be too loose and might lose the agent's own message.
    own.message = "agent.activity is a word here";
    const AgentPanel::Content panel = AgentPanel::build({compiling, own}, Options{}, kNow);
    EXPECT_EQ(panel.rows[0].activity, "Compiling…");
    EXPECT_EQ(panel.rows[1].activity, "agent.activity is a word here");
}

TEST_F(English, PanelRowFallsBackForMissingParts) {
    AgentSession bare = session("x", AgentState::registered);
    bare.agentKind = AgentKind::kiroCLI;
    AgentSession titled = session("y", AgentState::waiting);
    // With no project, the title stands in as the row's name.
    titled.title = "Fix the login form";

    const AgentPanel::Content panel = AgentPanel::build({bare, titled}, Options{}, kNow);
    // No project, no title: the agent's short name, as name and as tag.
    EXPECT_EQ(panel.rows[0].name, "Kiro");
    EXPECT_EQ(panel.rows[0].agent, "Kiro");
    EXPECT_EQ(panel.rows[0].activity, "Ready") << "no message: the state's label";
    EXPECT_TRUE(panel.rows[0].model.isEmpty());
    EXPECT_TRUE(panel.rows[0].tokens.isEmpty()) << "no count for a row without tokens";
    EXPECT_EQ(panel.rows[1].name, "Fix the login form");
    EXPECT_TRUE(panel.tokenTotal.isEmpty()) << "no total when it is zero";
}

TEST_F(English, PanelWithOnlyRegisteredSessionsHasRowsButNoChips) {
    // Registered sessions are listed but not counted in the header, so empty chips don't mean an
    // empty panel.
    const AgentPanel::Content panel = AgentPanel::build(
        {session("r1", AgentState::registered), session("r2", AgentState::registered)}, Options{},
        kNow);
    EXPECT_TRUE(panel.chips.empty());
    ASSERT_EQ(panel.rows.size(), 2u);
    EXPECT_EQ(panel.rows[0].stateLabel, "Ready");
}

TEST(AgentPanelScroll, ThumbFollowsTheList) {
    // The top is 0 at the start of the list and grows negative as it scrolls down. The thumb's
    // height is viewport² / content, here 100 · 100 / 300 = 33.3. Its offset is the scrolled share
    // of the free track: at -100, half of the 200 that can scroll, it is half of 66.7. Past either
    // end the offset is held at the limit. With 5000 of content the height would be 2, so the
    // minimum of 18 applies.
    const struct {
        double top, content, viewport;
        bool visible;
        double height, offset;
    } cases[] = {
        {0, 100, 100, false, 0, 0}, // fits
        {0, 101, 100, false, 0, 0}, // overflows by a point
        {0, 100, 0, false, 0, 0},   // no viewport
        {0, 300, 100, true, 100.0 / 3, 0},
        {-100, 300, 100, true, 100.0 / 3, (100 - 100.0 / 3) / 2},
        {-200, 300, 100, true, 100.0 / 3, 100 - 100.0 / 3}, // at the bottom
        {-500, 300, 100, true, 100.0 / 3, 100 - 100.0 / 3}, // past it
        {20, 300, 100, true, 100.0 / 3, 0},                 // pulled down
        {0, 5000, 100, true, 18, 0},                        // the thumb's least height
    };
    for (const auto& c : cases) {
        const AgentPanel::Thumb t = AgentPanel::scrollThumb(c.top, c.content, c.viewport);
        EXPECT_EQ(t.visible, c.visible) << c.top << " " << c.content << " " << c.viewport;
        // A hidden thumb's height and offset are left unchecked; only its visibility matters.
        if (c.visible) {
            EXPECT_DOUBLE_EQ(t.height, c.height) << c.top << " " << c.content;
            EXPECT_DOUBLE_EQ(t.offset, c.offset) << c.top << " " << c.content;
        }
    }
}

TEST(AgentPanelPeek, SecondLineShowsWhatIsKnown) {
    const struct {
        AgentState state;
        const char* title;
        const char* project;
        const char* headline;
        // What the second line shows. The dot separates project and title, so it appears only when
        // both are there.
        bool project_, dot, title_;
    } cases[] = {
        {AgentState::waiting, "Fix login", "nimbrel", "agent.peek.waiting", true, true, true},
        {AgentState::done, "", "nimbrel", "agent.peek.done", true, false, false},
        {AgentState::done, "Fix login", "", "agent.peek.done", false, false, true},
        {AgentState::working, "", "", "agent.peek.done", false, false, false},
        {AgentState::registered, "x", "y", "agent.peek.done", true, true, true},
    };
    for (const auto& c : cases) {
        const AgentPanel::Peek p = AgentPanel::peek(c.state, c.title, c.project);
        SCOPED_TRACE(std::string(c.title) + "|" + c.project);
        // The peek returns a text-table key and not the translated text, so this test needs no
        // language set. Only waiting has its own headline; the other states tried here, working
        // and registered included, use the done one.
        EXPECT_EQ(p.headlineKey, c.headline);
        EXPECT_EQ(p.showProject, c.project_);
        EXPECT_EQ(p.showDot, c.dot);
        EXPECT_EQ(p.showTitle, c.title_);
    }
}

TEST_F(English, PreviewSamplesKeepTheirOrderAndCountOnFromTheirCreation) {
    const std::vector<AgentSession> samples = AgentPanel::previewSamples(kNow);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].id, "p1");
    EXPECT_EQ(samples[1].id, "p2");
    EXPECT_EQ(samples[2].id, "p3");

    AgentPanel::Content panel = AgentPanel::build(samples, Options{}, kNow);
    // The waiting sample stays first, since build keeps the order it is given and doesn't sort.
    EXPECT_EQ(panel.rows[0].name, "nimbrel");
    EXPECT_EQ(panel.rows[0].stateLabel, "Needs input");
    EXPECT_EQ(panel.rows[0].elapsed, "42s");
    EXPECT_EQ(panel.rows[1].elapsed, "7s");
    EXPECT_EQ(panel.rows[2].elapsed, "2m");
    EXPECT_EQ(panel.tokenTotal, "Σ 169.4k");

    // The same samples are built again with a later time. Their starts were fixed when they were
    // created, so 42 seconds become 52; making new samples for each refresh would hold the clock
    // at 42.
    panel = AgentPanel::build(samples, Options{}, kNow + 10);
    EXPECT_EQ(panel.rows[0].elapsed, "52s");
}

// ---- glyphs ----------------------------------------------------------------------------

TEST(AgentGlyphs, LineWidthsStopAtTheirMinimums) {
    using namespace AgentGlyphs;
    // Widths grow with the size down to a floor. The chip's is 0.09 of the size, so 12 gives 1.08,
    // while 10 would give 0.9 and stops at 1. The working line takes 0.12: 24 gives 2.88, but 6
    // would give 0.72 and stops at 1.5.
    EXPECT_DOUBLE_EQ(chipLineWidth(12), 1.08);
    EXPECT_DOUBLE_EQ(chipLineWidth(10), 1);
    EXPECT_DOUBLE_EQ(workingLineWidth(6), 1.5);
    EXPECT_DOUBLE_EQ(workingLineWidth(24), 0.12 * 24);
    EXPECT_DOUBLE_EQ(waitingLineWidth(12), 1.4);
    EXPECT_DOUBLE_EQ(doneLineWidth(12), 1.5);
}

TEST(AgentGlyphs, ChipPinsStayInsideTheFrame) {
    // The smallest size has its line width at the minimum, where the stroke is thickest for its
    // frame and the pins have the least room.
    for (double s : {10.0, 12.0, 14.0, 15.0, 22.0, 24.0, 200.0}) {
        const AgentGlyphs::ChipGeometry g = AgentGlyphs::chipGeometry(s);
        // A default QRectF is null, and uniting a null rectangle with another gives just the
        // other. The result is therefore the bounds of the pins alone, without the origin added.
        QRectF pins;
        for (const QRectF& pin : g.pins)
            pins |= pin;
        // The chip is drawn around the origin, so the pins reach equally far up and right. At size
        // 10 the line width is 1 and the reach 4.3 - 0.3 = 4, inside the half frame of 5.
        const double reach = 0.43 * s - 0.3 * g.lineWidth;
        EXPECT_NEAR(pins.top(), -reach, 1e-9) << s;
        EXPECT_NEAR(pins.right(), reach, 1e-9) << s;
        EXPECT_LE(reach, s / 2) << s;
        // Each pin starts under the outline's stroke, not in the gap inside it.
        EXPECT_LT(g.pins[0].bottom(), g.outline.top() + g.lineWidth / 2) << s;
    }
}

TEST(AgentGlyphs, ShapesSpanTheirRectangles) {
    // Off the origin and twice as wide as high, so a path that ignores the position or swaps width
    // and height can't match.
    const QRectF rect(10, 20, 100, 50);
    const QPainterPath bubble = AgentGlyphs::bubblePath(rect);
    EXPECT_EQ(bubble.boundingRect(), rect);
    // Below the body (its lower 0.2) only the tail on the left reaches down.
    EXPECT_TRUE(bubble.contains(QPointF(10 + 25, 20 + 46)));
    // The body ends at y = 60, four fifths of the way down. This point at y = 65 on the right lies
    // below it and outside, while the point at y = 66 on the left is in the tail.
    EXPECT_FALSE(bubble.contains(QPointF(10 + 80, 20 + 45)));
    EXPECT_EQ(AgentGlyphs::folderPath(rect).boundingRect(), rect);

    const QPainterPath check = AgentGlyphs::checkPath(QRectF(0, 0, 100, 100));
    // A start and two lines: the check begins on the left, turns at (44, 68) and ends at (74, 34).
    EXPECT_EQ(check.elementCount(), 3);
    EXPECT_TRUE(AgentGlyphs::trimmed(check, 0).isEmpty());
    EXPECT_EQ(AgentGlyphs::trimmed(check, 1).currentPosition(), QPointF(74, 34));
    // Half way is on the long second stroke, past its corner.
    const QPointF half = AgentGlyphs::trimmed(check, 0.5).currentPosition();
    EXPECT_GT(half.x(), 44);
    EXPECT_LT(half.y(), 68);
}

TEST(AgentGlyphs, ContinuousCornersSpanTheRectangleAndFitTheirRadius) {
    const struct {
        QRectF rect;
        // The last case asks for a radius of 20 in a square of 10, which has to be reduced to fit.
        double radius;
    } cases[] = {{{0, 0, 42, 42}, 11}, {{5, 7, 100, 30}, 8}, {{0, 0, 10, 10}, 20}};
    for (const auto& c : cases) {
        const QPainterPath path = AgentGlyphs::continuousRoundedRect(c.rect, c.radius);
        // Each rectangle, grown by a millionth, must contain the other. That makes them equal
        // within rounding, which an exact comparison of curve bounds might not survive.
        EXPECT_TRUE(path.boundingRect().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(c.rect) &&
                    c.rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(path.boundingRect()))
            << c.radius;
        EXPECT_TRUE(path.contains(c.rect.center()));
        // Each corner is cut: its own point is outside, the edges' middles are inside.
        const double r = std::min(c.radius, std::min(c.rect.width(), c.rect.height()) / 2 / 1.529);
        // A corner takes up 1.529 radii along an edge, so two fit on the shorter side only up to
        // half of it divided by 1.529. For the square of 10 that is 5 / 1.529 = 3.27 in place of
        // 20; the other two cases keep their radius.
        for (const QPointF& corner :
             {c.rect.topLeft(), c.rect.topRight(), c.rect.bottomLeft(), c.rect.bottomRight()}) {
            // A step of length one from the corner towards the centre. A plain circular corner in
            // a square leaves a gap of about 0.41 r along this line, so 0.2 r falls outside the
            // shape and 0.6 r inside.
            const QPointF inward =
                (c.rect.center() - corner) / QLineF(c.rect.center(), corner).length();
            EXPECT_FALSE(path.contains(corner + inward * 0.2 * r)) << c.radius;
            EXPECT_TRUE(path.contains(corner + inward * 0.6 * r)) << c.radius;
        }
    }
}

// Pixels of `glyph` drawn in white at 48 px on black at `phase`, inside `region`.
int litPixels(AgentGlyphs::Glyph glyph, double phase, const QRect& region) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    AgentGlyphs::paint(painter, glyph, QRectF(0, 0, 48, 48), Qt::white, phase);
    // Painting ends before the pixels are read.
    painter.end();
    // White on black makes the three channels equal, so red alone tells the brightness. Edge
    // pixels no more than half covered don't count as lit.
    int lit = 0;
    // QRect's bottom and right are the last row and column inside it, so the loops include them.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            lit += qRed(image.pixel(x, y)) > 128 ? 1 : 0;
    return lit;
}

TEST(AgentGlyphs, AnimatedPartsFollowThePhase) {
    using AgentGlyphs::Glyph;
    // The done check: absent at first, whole at the end.
    const QRect checkMiddle(19, 27, 6, 6); // around (0.44, 0.68) of the 0.9 square
    // The glyph's square is 0.9 · 48 = 43.2 wide with a margin of 2.4, which puts the check's
    // corner near (21.4, 31.8), inside this region.
    EXPECT_EQ(litPixels(Glyph::done, 0, checkMiddle), 0);
    EXPECT_GT(litPixels(Glyph::done, 1, checkMiddle), 4);
    // The waiting bar fades but never vanishes.
    EXPECT_DOUBLE_EQ(AgentGlyphs::waitingBarOpacity(1), 0.18);
    const QRect bar(22, 14, 4, 10);
    // A bar at 0.18 opacity has a red value of about 46, under the threshold, so it counts as
    // unlit while still faintly visible. That is why the opacity is tested on its own as well.
    EXPECT_GT(litPixels(Glyph::waiting, 0, bar), litPixels(Glyph::waiting, 1, bar));
    // The working arc turns: its gap moves.
    const QRect gapAtRest(38, 12, 8, 8); // the arc's gap is just above its start, on the right
    EXPECT_EQ(litPixels(Glyph::working, 0, gapAtRest), 0);
    // At half the phase the stroke has turned into the place where the gap was.
    EXPECT_GT(litPixels(Glyph::working, 0.5, gapAtRest), 0);
}

// The two states share a glyph but not a colour, so colour is taken from the real state and only
// the shape from glyphState.
TEST(AgentStyle, RegisteredSessionsLookIdle) {
    EXPECT_EQ(AgentStyle::glyphState(AgentState::registered), AgentState::idle);
    EXPECT_EQ(AgentStyle::glyphState(AgentState::working), AgentState::working);
    EXPECT_NE(AgentStyle::color(AgentState::registered), AgentStyle::color(AgentState::idle));
}

// ---- the view-model --------------------------------------------------------------------

class ListModel : public test::SettingsFixture {
protected:
    // The model is wired up completely here, before a test attaches its spy, so signals from the
    // setup aren't counted.
    ListModel() {
        settings->setLanguage(AppLang::en);
        model.setSettings(settings.get());
        model.setSessions(&sessions);
        model.setNow(kNow);
    }

    // The model is given plain pointers to the settings and the session list. Members are
    // destroyed in reverse order, so declaring it last makes it go before the objects it points
    // to.
    std::unique_ptr<Settings> settings = live();
    AgentSessionList sessions{sevenSessions()};
    AgentListModel model;
};

TEST_F(ListModel, FollowsSettingsAndLanguage) {
    // The count covers all sessions, while rows stop at the limit from the settings.
    EXPECT_EQ(model.count(), 7);
    EXPECT_EQ(model.rows().size(), 5);
    EXPECT_EQ(model.summaryState(), "waiting");
    EXPECT_EQ(model.compactText(), "1 needs input");
    EXPECT_EQ(model.moreText(), "+2 more");

    QSignalSpy changed(&model, &AgentListModel::contentChanged);
    settings->setAgentMaxRows(2);
    // One changed setting gives exactly one signal, though both the rows and the "more" text move.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.rows().size(), 2);
    EXPECT_EQ(model.moreText(), "+5 more");

    settings->setLanguage(AppLang::vi);
    // The language change alone renews the texts; no new time or session list is needed.
    EXPECT_EQ(model.rows().at(0).toMap().value("stateLabel"), "Đang chạy");
    EXPECT_EQ(model.compactText(), "1 cần nhập");
}

TEST_F(ListModel, SpeaksOnlyWhenWhatItShowsMoves) {
    // The model has to compare what it would show with what it showed last. Signalling on each
    // call would make the views rebuild at every clock tick.
    QSignalSpy changed(&model, &AgentListModel::contentChanged);
    model.setNow(kNow + 0.5);          // every row still reads 30s
    settings->setAgentShowModel(true); // the value it had
    EXPECT_EQ(changed.count(), 0);
    model.setNow(kNow + 1);
    // All the listed rows move from 30 to 31 seconds, yet they are announced together by one
    // signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.rows().at(0).toMap().value("elapsed"), "31s");
}

TEST_F(ListModel, WithoutSessionsOrMonitorShowsNothing) {
    // Separate from the fixture's model and given neither settings nor sessions, so its getters
    // must cope with both being unset.
    AgentListModel empty;
    EXPECT_EQ(empty.count(), 0);
    EXPECT_FALSE(empty.summaryApplies());
    EXPECT_TRUE(empty.rows().isEmpty());
    EXPECT_TRUE(empty.chips().isEmpty());
}

} // namespace
} // namespace nimbrel
