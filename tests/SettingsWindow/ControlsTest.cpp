// The shared controls' rules: the pill switcher and hover fill, and the drag-to-reorder list.
#include "app/SettingsWindow/Controls/ControlLogic.h"
#include "app/SettingsWindow/Controls/ReorderDrag.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// ---- pill switcher ----------------------------------------------------------------------

TEST(PillSwitcher, OnlyATapOnAnotherSegmentAsksForAChange) {
    PillSelection pill;
    pill.setSelection(1);
    QSignalSpy activated(&pill, &PillSelection::activated);

    EXPECT_FALSE(pill.tap(1)); // the selected segment
    EXPECT_EQ(activated.count(), 0);

    EXPECT_TRUE(pill.tap(2));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), 2);

    // The creator's binding changes elsewhere: no change is reported for it.
    pill.setSelection(0);
    EXPECT_EQ(activated.count(), 0);
    // Until the creator writes its selection, a second tap asks again.
    EXPECT_TRUE(pill.tap(2));
    EXPECT_EQ(activated.count(), 1);
}

TEST(PillSwitcher, ASelectionMatchingNoSegmentFillsNoneAndAnyTapSelects) {
    PillSelection pill;
    pill.setSelection(7);
    for (int tag : {0, 1, 2})
        EXPECT_EQ(pill.look(tag), ControlLooks::Plain) << tag;
    QSignalSpy activated(&pill, &PillSelection::activated);
    EXPECT_TRUE(pill.tap(0));
    EXPECT_EQ(activated.count(), 1);
}

TEST(PillSwitcher, ALateExitDoesNotClearTheNeighboursHover) {
    PillSelection pill;
    pill.setSelection(0);
    pill.enter(1);
    pill.enter(2); // B entered …
    pill.leave(1); // … before A's exit arrived
    EXPECT_EQ(pill.hovered().toInt(), 2);
    EXPECT_EQ(pill.look(2), ControlLooks::Hovered);
    pill.leave(2);
    EXPECT_FALSE(pill.hovered().isValid());
    // The selected segment never shows the hover tint.
    pill.enter(0);
    EXPECT_EQ(pill.look(0), ControlLooks::Selected);
}

TEST(PillSwitcher, SegmentWidths) {
    // Three segments filling 290 points share 286 (the bar's padding comes off first).
    EXPECT_NEAR(ControlLooks::segmentWidth(290, 3, 50, true), 286.0 / 3, 1e-9);
    // Hugging their titles: the title plus 14 on each side, whatever the room.
    EXPECT_DOUBLE_EQ(ControlLooks::segmentWidth(290, 3, 50, false), 78);
    EXPECT_DOUBLE_EQ(ControlLooks::segmentWidth(2, 3, 50, true), 0);
}

// A fill-width bar gives all its titles one size: the largest at which the widest keeps its
// inset on both sides, never below 9 (a longer title is cut instead).
TEST(PillSwitcher, TitlesOfAFillWidthBarShareOneSize) {
    const struct {
        double segmentWidth, widestAt12;
        int size;
    } cases[] = {
        {286.0 / 3, 50, 12},   // fits as it is
        {286.0 / 3, 83.3, 12}, // exactly the room: 95.3 less 6 on each side
        {262.0 / 3, 80, 11},   // the German groups in the Widgets tab's 290 px column
        {262.0 / 3, 300, 9},   // far too wide: the smallest size, then cut
        {10, 50, 9},           // no room at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControlLooks::segmentTitleSize(c.segmentWidth, c.widestAt12), c.size)
            << c.segmentWidth << " " << c.widestAt12;
}

TEST(HoverFill, LooksForEveryState) {
    const struct {
        bool selected, enabled, hovered;
        int look;
    } rows[] = {
        {false, true, false, ControlLooks::Plain},   {false, true, true, ControlLooks::Hovered},
        {false, false, true, ControlLooks::Plain},   {true, true, false, ControlLooks::Selected},
        {true, false, true, ControlLooks::Selected}, {true, true, true, ControlLooks::Selected},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ControlLooks::hoverFill(row.selected, row.enabled, row.hovered), row.look)
            << row.selected << row.enabled << row.hovered;
}

// ---- drag-to-reorder --------------------------------------------------------------------

TEST(ReorderDrag, ProposedIndexRoundsTheSumAndClamps) {
    // Rows of 44 with spacing 8: one step is 52.
    const struct {
        int from;
        double translation;
        int count;
        int index;
    } rows[] = {
        {0, 78, 5, 2},    // 1.5 steps down rounds to 2
        {2, 26, 5, 3},    // exactly half a step down from 2: 2.5 → 3
        {2, -26, 5, 2},   // exactly half a step up: 1.5 → 2 (a move up needs a bit more)
        {2, -26.5, 5, 1}, //
        {2, 25.9, 5, 2},  //
        {0, -80, 5, 0},   // the first row dragged up stays first
        {4, 300, 5, 4},   // the last row dragged down stays last
        {1, 1000, 3, 2},  //
        {0, 200, 1, 0},   // a one-row list never moves
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReorderDrag::proposedIndex(row.from, row.translation, 52, row.count), row.index)
            << row.from << " " << row.translation;
}

class ReorderDragFixture : public ::testing::Test {
protected:
    ReorderDragFixture() {
        drag.setCount(5);
        drag.setRowHeight(44);
        drag.setSpacing(8);
    }
    ReorderDrag drag;
    QSignalSpy moved{&drag, &ReorderDrag::moved};
};

TEST_F(ReorderDragFixture, A78PointDragFromTheTopLandsAtTwoAndShiftsTheRowsBetween) {
    drag.update(0, 10);
    EXPECT_TRUE(drag.dragging());
    drag.update(0, 78);
    EXPECT_EQ(drag.targetIndex(), 2);
    EXPECT_DOUBLE_EQ(drag.dragOffset(), 78);
    const double shifts[] = {0, -52, -52, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(drag.shift(i, drag.fromIndex(), drag.targetIndex()), shifts[i]) << i;
    drag.finish();
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 0);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 2);
    EXPECT_FALSE(drag.dragging());
    EXPECT_DOUBLE_EQ(drag.dragOffset(), 0);
}

TEST_F(ReorderDragFixture, DraggingUpShiftsTheRowsBelowTheTargetDown) {
    drag.update(3, -7);
    drag.update(3, -110); // 3 − 2.1 → 1
    EXPECT_EQ(drag.targetIndex(), 1);
    const double shifts[] = {0, 52, 52, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(drag.shift(i, drag.fromIndex(), drag.targetIndex()), shifts[i]) << i;
    drag.finish();
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 1);
}

TEST_F(ReorderDragFixture, APressThatMovesLessThanSixPointsLiftsNothing) {
    drag.update(1, 5.9);
    drag.update(1, -5);
    EXPECT_FALSE(drag.dragging());
    drag.finish();
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(ReorderDragFixture, ReleasingBeforeTheTargetChangesReportsNoMove) {
    drag.update(2, 20);
    EXPECT_TRUE(drag.dragging());
    EXPECT_EQ(drag.targetIndex(), 2);
    drag.finish();
    EXPECT_EQ(moved.count(), 0);
    EXPECT_FALSE(drag.dragging());
}

TEST_F(ReorderDragFixture, TheDraggedRowFollowsBeyondTheEndsWhileTheTargetIsClamped) {
    drag.update(0, -8);
    drag.update(0, -300);
    EXPECT_DOUBLE_EQ(drag.dragOffset(), -300);
    EXPECT_EQ(drag.targetIndex(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(drag.shift(i, drag.fromIndex(), drag.targetIndex()), 0) << i;
    drag.finish();
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(ReorderDragFixture, ADragKeepsItsRowWhateverRowReportsLater) {
    drag.update(1, 8);
    drag.update(3, 60); // the pointer is now over another row
    EXPECT_EQ(drag.fromIndex(), 1);
    EXPECT_EQ(drag.targetIndex(), 2);
}

} // namespace
} // namespace nimbrel
