// The pager's state machine: steps and their clamps, slide generations and their delayed
// clean-up, the drag and its threshold, the page list changing under the pager, and how
// each page's cell looks along the way.
#include "app/Island/Pager/NookPagerModel.h"
#include "app/Island/Pager/NookRowLayout.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <chrono>
#include <ostream>

namespace nimbrel {
namespace {

using std::chrono::milliseconds;

// Fixture for a pager model driven by hand: time moves only when a test advances the scheduler, so
// the delayed clean-up of a slide can be checked to the millisecond. A test puts the model on a
// page with show(), steps or drags it, then reads its state and the pages that pageEdited
// reported. The slide counter, the page a slide started from and the hidden pages are checked
// together, because all three change when a slide starts, is dropped or settles. The parameterised
// fixtures below inherit the same setup.
class NookPager : public ::testing::Test {
protected:
    // A shown pager of `count` pages, 300 wide, on `page`.
    void show(int count, int page) {
        model.setWidth(300);
        model.setPageCount(count);
        model.setPage(page);
        model.appear();
    }
    // Flattens the recorded signals into page numbers in the order they were emitted, so one
    // comparison checks how many edits there were as well as their values.
    QList<int> edits() const {
        QList<int> pages;
        for (const QList<QVariant>& call : edited)
            pages.append(call.at(0).toInt());
        return pages;
    }

    // The order matters: the scheduler is built on the clock, the model on the scheduler and the
    // spy on the model, and destruction runs the other way round.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    NookPagerModel model{scheduler};
    QSignalSpy edited{&model, &NookPagerModel::pageEdited};
};

// One call of go(): a pager of `count` pages standing on `page` moves by `step` and must end on
// `expected`. An `expected` equal to `page` means that the call must report no move.
struct Step {
    const char* name;
    int count;
    int page;
    int step;
    int expected;
};

void PrintTo(const Step& c, std::ostream* os) {
    *os << c.name;
}

class NookPagerStep : public NookPager, public ::testing::WithParamInterface<Step> {};

// The target is clamped first and compared with the current page afterwards. From page 1 of 3, a
// step of 5 lands on 2 and counts as a move; from page 2, a step of 1 clamps back to 2, so go()
// returns false and leaves no trace.
TEST_P(NookPagerStep, ClampsToThePagesAndStaysPutWhenThereIsNowhereToGo) {
    const Step c = GetParam();
    show(c.count, c.page);
    // Drops whatever the setup recorded, so that only edits caused by the step are counted.
    edited.clear();
    const bool moved = model.go(c.step);

    EXPECT_EQ(model.page(), c.expected);
    EXPECT_EQ(moved, c.expected != c.page);
    if (moved) {
        EXPECT_EQ(edits(), QList<int>{c.expected});
        EXPECT_EQ(model.transitionGen(), 1);
        EXPECT_EQ(model.fromPage(), c.page);
        EXPECT_TRUE(model.animated());
    } else {
        EXPECT_TRUE(edited.isEmpty());
        EXPECT_EQ(model.transitionGen(), 0) << "no slide starts";
        EXPECT_EQ(scheduler.pendingCount(), 0u) << "no clean-up is scheduled";
    }
}

// The tests are named by index because GoogleTest accepts no spaces in a test name; PrintTo still
// shows the readable one when a case fails.
INSTANTIATE_TEST_SUITE_P(
    Steps, NookPagerStep,
    ::testing::Values(Step{"forward", 3, 0, 1, 1}, Step{"back", 3, 2, -1, 1},
                      Step{"past the last page clamps", 3, 1, 5, 2},
                      Step{"before the first page clamps", 3, 1, -4, 0},
                      Step{"zero does nothing", 3, 1, 0, 1},
                      Step{"a clamp back onto the last page does nothing", 3, 2, 1, 2},
                      Step{"a clamp back onto the first page does nothing", 3, 0, -1, 0},
                      Step{"no pages", 0, 0, 1, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Each step schedules its own clean-up 460 ms ahead. The steps at 0 and 200 ms fall due at 460 and
// 660 ms, and the first must find a newer generation and do nothing. The advances stop at 460, 659
// and 660 ms to catch a clean-up that is early or late.
TEST_F(NookPager, OnlyTheNewestStepEndsTheSlide) {
    show(4, 0);
    model.go(+1);
    scheduler.advance(milliseconds(200));
    model.go(+1);
    EXPECT_EQ(model.transitionGen(), 2);
    EXPECT_EQ(model.fromPage(), 0) << "a quick series keeps the first starting page";

    // 0.46 s after the first step: its clean-up belongs to an older generation.
    scheduler.advance(milliseconds(260));
    EXPECT_EQ(model.transitionGen(), 2);
    EXPECT_EQ(model.fromPage(), 0);
    EXPECT_TRUE(model.isHidden(1));

    // 0.46 s after the second step.
    scheduler.advance(milliseconds(199));
    EXPECT_EQ(model.transitionGen(), 2);
    scheduler.advance(milliseconds(1));
    EXPECT_EQ(model.transitionGen(), 0);
    EXPECT_EQ(model.fromPage(), 2);
    EXPECT_FALSE(model.isHidden(1));
}

// Both slides here carry generation 1, since the drag resets the counter to 0 in between, so the
// number alone cannot tell the old clean-up from the new one. The first falls due at 460 ms, the
// second, started at 100 ms, at 560 ms. The checks at 470 and 560 ms tell them apart.
TEST_F(NookPager, ADragAbandonsTheSlideAndItsCleanUpNeverEndsALaterOne) {
    show(4, 0);
    model.go(+1); // generation 1
    scheduler.advance(milliseconds(100));
    model.dragChanged(-100);
    EXPECT_EQ(model.transitionGen(), 0);
    EXPECT_EQ(model.fromPage(), 1);
    EXPECT_FALSE(model.animated()) << "the strip follows the finger";
    model.dragEnded(-100); // past 20 %: generation 1 again, from page 1
    EXPECT_EQ(model.page(), 2);
    EXPECT_EQ(model.transitionGen(), 1);

    // The abandoned slide's clean-up falls due here; the new slide is only 360 ms old.
    scheduler.advance(milliseconds(370));
    EXPECT_EQ(model.transitionGen(), 1);
    scheduler.advance(milliseconds(90));
    EXPECT_EQ(model.transitionGen(), 0);
    EXPECT_EQ(model.fromPage(), 2);
}

// One drag let go at `translation`. Negative values pull the strip left, towards the next page.
struct Release {
    const char* name;
    int page;
    double translation; // the page is 300 wide: 20 % is 60
    int expected;
};

void PrintTo(const Release& c, std::ostream* os) {
    *os << c.name;
}

class NookPagerRelease : public NookPager, public ::testing::WithParamInterface<Release> {};

// The threshold is a fifth of the width and must be exceeded: on 300 wide, 60 springs back and 63
// pages. However far the drag went, it moves one page at most, and at either end of the list it
// moves none. Springing back is animated too, but reports no edit.
TEST_P(NookPagerRelease, PagesPastATwentiethOfTheWidthAndSpringsBackOtherwise) {
    const Release c = GetParam();
    show(3, c.page);
    edited.clear();
    model.dragChanged(c.translation);
    EXPECT_EQ(model.dragOffset(), c.translation);
    model.dragEnded(c.translation);
    EXPECT_EQ(model.page(), c.expected);
    EXPECT_EQ(model.dragOffset(), 0) << "the strip never stays pulled aside";
    EXPECT_TRUE(model.animated());
    EXPECT_EQ(edited.size(), c.expected != c.page ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Releases, NookPagerRelease,
                         ::testing::Values(Release{"exactly 20 % left springs back", 1, -60, 1},
                                           Release{"21 % left pages forward", 1, -63, 2},
                                           Release{"exactly 20 % right springs back", 1, 60, 1},
                                           Release{"21 % right pages back", 1, 63, 0},
                                           Release{"past the last page springs back", 2, -200, 2},
                                           Release{"before the first page springs back", 0, 200,
                                                   0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The offset is held within one width either way. From page 1, −500 becomes −300, so the position
// is 1 + 300 / 300 = 2 and the strip sits at −2 × 300 = −600. Pulled right by 450, it becomes 300,
// which gives position 0 and strip offset 0.
TEST_F(NookPager, ADragIsClampedToOnePageWidth) {
    show(3, 1);
    model.dragChanged(-500);
    EXPECT_EQ(model.dragOffset(), -300);
    EXPECT_DOUBLE_EQ(model.position(), 2);
    EXPECT_DOUBLE_EQ(model.stripOffset(), -600);
    model.dragChanged(450);
    EXPECT_EQ(model.dragOffset(), 300);
    EXPECT_DOUBLE_EQ(model.position(), 0);
    EXPECT_DOUBLE_EQ(model.stripOffset(), 0);
}

// Pages strictly between the starting page and the target are hidden, both ends excluded. Going
// from 0 to 3 hides 1 and 2. Stepping back to 2 in mid-slide keeps 0 as the start, so 2 becomes
// the target and must show again, while 1 stays hidden.
TEST_F(NookPager, ASlideOverSeveralPagesHidesThePagesBetweenUntilItSettles) {
    show(5, 0);
    ASSERT_TRUE(model.goTo(3)); // the fourth dot
    EXPECT_EQ(model.page(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(model.isHidden(i), i == 1 || i == 2) << "page " << i;
    // Half way through the slide the passed-over page stays invisible however near.
    EXPECT_EQ(model.look(1, 1.2).opacity, 0);
    // The target is half a page away at position 2.5 and is already partly visible.
    EXPECT_GT(model.look(3, 2.5).opacity, 0);

    // A step back before it settles still slides from page 0.
    scheduler.advance(milliseconds(300));
    model.go(-1);
    EXPECT_TRUE(model.isHidden(1));
    EXPECT_FALSE(model.isHidden(2));

    // The step back came at 300 ms, so its own clean-up is due at 760 ms; the one from goTo()
    // passes at 460 ms without effect.
    scheduler.advance(milliseconds(460));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(model.isHidden(i)) << "page " << i;
}

// What a cell must look like when the strip stands at `position`, which may be fractional or lie
// before the first page.
struct Look {
    double position;
    int index;
    NookCellLook expected;
};

// Everything follows from the distance d = |index − position|, capped at 1: scale 1 − 0.14 d,
// opacity 1 − 0.62 d, blur 1.8 d and z 1 − d. At d = 0.25 that gives 0.965, 0.845, 0.45 and 0.75.
// The leading flag of the expected look is not compared.
TEST_F(NookPager, CellsShrinkFadeAndBlurWithTheirDistanceFromTheCentreUpToOnePage) {
    show(3, 0);
    const Look looks[] = {
        {0, 0, {false, 0, 1, 1, 0, 1}},
        {0.5, 0, {false, 0.5, 0.93, 0.69, 0.9, 0.5}},
        {0.5, 1, {false, 0.5, 0.93, 0.69, 0.9, 0.5}},
        {0, 2, {false, 1, 0.86, 0.38, 1.8, 0}}, // two pages away counts as one
        {-0.25, 0, {false, 0.25, 0.965, 0.845, 0.45, 0.75}},
    };
    for (const Look& l : looks) {
        const NookCellLook got = model.look(l.index, l.position);
        SCOPED_TRACE(testing::Message() << "cell " << l.index << " at " << l.position);
        EXPECT_DOUBLE_EQ(got.distance, l.expected.distance);
        EXPECT_DOUBLE_EQ(got.scale, l.expected.scale);
        EXPECT_DOUBLE_EQ(got.opacity, l.expected.opacity);
        EXPECT_DOUBLE_EQ(got.blur, l.expected.blur);
        EXPECT_DOUBLE_EQ(got.z, l.expected.z);
    }

    // The position a drag gives: page − dragOffset / width, and the cells follow it until
    // a view shows a position of its own.
    model.dragChanged(-150);
    EXPECT_DOUBLE_EQ(model.position(), 0.5);
    EXPECT_DOUBLE_EQ(model.cells().at(1).toMap().value("scale").toDouble(), 0.93);
    // With the shown position at 1, cell 1 is centred and back at full scale although the drag
    // still stands at −150. The shown offset follows the same position: −1 × 300.
    model.setShownPosition(1);
    EXPECT_DOUBLE_EQ(model.cells().at(1).toMap().value("scale").toDouble(), 1);
    EXPECT_DOUBLE_EQ(model.shownOffset(), -300);
}

// Page 3 is the last of four, so shrinking to four changes nothing; shrinking to two clamps it to
// 1 and reports that once.
TEST_F(NookPager, AShorterListSpringsToItsLastPageOnlyWhenThePageIsGone) {
    show(5, 3);
    edited.clear();
    model.setPageCount(4);
    EXPECT_EQ(model.page(), 3) << "the list still holds the page";
    EXPECT_TRUE(edited.isEmpty());

    model.setPageCount(2);
    EXPECT_EQ(model.page(), 1);
    EXPECT_EQ(edits(), QList<int>{1});
    EXPECT_TRUE(model.animated());

    // Growing again shows every page: none stays hidden from the jump.
    model.setPageCount(5);
    // The clock has not moved since the jump from 3 to 1, so page 2 must be visible without the
    // help of a delayed clean-up.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(model.isHidden(i)) << "page " << i;

    // An empty list has no last page; the model rests on 0 rather than −1.
    model.setPageCount(0);
    EXPECT_EQ(model.page(), 0);
}

// `storedPage` is set before the page count is known. With no pages at all the expected page is 0.
struct FirstShow {
    int count;
    int storedPage;
    int expected;
};

// The correction waits for appear(), because until then the list may still be incomplete. It is
// not animated, and it is reported through pageEdited only when the page really changed: 7 of 3
// pages becomes 2 with one edit, a stored 2 gives none.
TEST_F(NookPager, AStoredPagePastTheListIsBroughtBackAtOnceWhenFirstShown) {
    const FirstShow cases[] = {{3, 7, 2}, {3, 3, 2}, {3, 2, 2}, {0, 4, 0}};
    for (const FirstShow& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " pages, stored " << c.storedPage);
        NookPagerModel fresh(scheduler);
        QSignalSpy freshEdits(&fresh, &NookPagerModel::pageEdited);
        fresh.setWidth(300);
        fresh.setPage(c.storedPage);
        fresh.setPageCount(c.count);
        EXPECT_EQ(fresh.page(), c.storedPage) << "nothing moves before it is shown";
        fresh.appear();
        EXPECT_EQ(fresh.page(), c.expected);
        EXPECT_FALSE(fresh.animated());
        EXPECT_EQ(freshEdits.size(), c.expected != c.storedPage ? 1 : 0);
    }
}

// Each gap takes 12 + 1 + 12 = 25. Three widgets in 300 leave 300 − 2 × 25 = 250 to share; each
// next widget starts one width plus 25 further on, and its divider sits 12 past the widget before
// it.
TEST(NookRow, WidgetsShareTheWidthBetweenDividersWithSpacingOnEitherSide) {
    const NookRowGeometry three = nookRowGeometry(3, 300, 12, 1);
    EXPECT_DOUBLE_EQ(three.widgetWidth, 250.0 / 3);
    ASSERT_EQ(three.widgetX.size(), 3);
    ASSERT_EQ(three.dividerX.size(), 2);
    EXPECT_DOUBLE_EQ(three.widgetX[1], 250.0 / 3 + 25);
    EXPECT_DOUBLE_EQ(three.dividerX[0], 250.0 / 3 + 12);
    EXPECT_DOUBLE_EQ(three.widgetX[2] + three.widgetWidth, 300) << "the last ends at the edge";

    const NookRowGeometry one = nookRowGeometry(1, 300, 12, 1);
    EXPECT_DOUBLE_EQ(one.widgetWidth, 300);
    EXPECT_TRUE(one.dividerX.isEmpty());

    // Three gaps need 75, more than the 40 there is, so the width is held at 0.
    EXPECT_EQ(nookRowGeometry(4, 40, 12, 1).widgetWidth, 0) << "too narrow: nothing negative";

    // An entry is compact as soon as its page holds more than one widget.
    const QVariantList entries = NookPagerModel::rowEntries({QStringLiteral("clock")});
    ASSERT_EQ(entries.size(), 1);
    EXPECT_FALSE(entries[0].toMap().value("compact").toBool()) << "alone on its page";
    const QVariantList pair =
        NookPagerModel::rowEntries({QStringLiteral("clock"), QStringLiteral("weather")});
    EXPECT_TRUE(pair[1].toMap().value("compact").toBool());
    EXPECT_EQ(pair[1].toMap().value("widget").toString(), "weather");
}

} // namespace
} // namespace nimbrel
