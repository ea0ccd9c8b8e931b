#include "tests/Shell/ShellFixture.h"

#include <gtest/gtest.h>

namespace nimbrel::test {
namespace {

using SettingsValues::ActivateMode;
using Spring = IslandSpring::Kind;

class PointerTest : public ShellFixture {};

TEST_F(PointerTest, HoverOpensWithTheOpeningSpringAndEndsFlashes) {
    settings->setTranslateFlash(true);
    settings->setScreenshotFlash(true);
    moveTo(kTopCentre);
    EXPECT_TRUE(island().hovering());
    EXPECT_EQ(island().spring(), Spring::liquid);
    EXPECT_FALSE(windowOf().ignoresMouseEvents());
    EXPECT_EQ(windowOf().mouseZone(), island().hoverZone()); // the open panel's zone
    EXPECT_FALSE(settings->translateFlash());
    EXPECT_FALSE(settings->screenshotFlash());

    moveTo(kFarAway);
    EXPECT_FALSE(island().hovering());
    EXPECT_EQ(island().spring(), Spring::liquidClose);
    EXPECT_TRUE(windowOf().ignoresMouseEvents());
}

TEST_F(PointerTest, HoverModeKeepsOpenForLockGraceOrDial) {
    struct Case {
        const char* name;
        bool locked;
        bool grace;
        bool dial;
        bool takesEvents;
    };
    const Case cases[] = {
        {"locked", true, false, false, false},
        {"grace", false, true, false, false},
        {"dial drag", false, false, true, true},
    };
    for (const Case& c : cases) {
        screens.setScreens({mainScreen()}); // a fresh island per case
        moveTo(kTopCentre);
        island().setLocked(c.locked);
        if (c.grace)
            island().beginTabSwitchGrace(2);
        services.dialDragging = [&c] {
            return c.dial;
        };
        moveTo(kFarAway);
        EXPECT_TRUE(island().hovering()) << c.name;
        EXPECT_EQ(!windowOf().ignoresMouseEvents(), c.takesEvents) << c.name;
    }
    services.dialDragging = [] {
        return false;
    };
}

TEST_F(PointerTest, LockedClosedIslandOpensAtAnyMove) {
    island().setLocked(true);
    moveTo(kFarAway);
    EXPECT_TRUE(island().hovering());
    EXPECT_TRUE(windowOf().ignoresMouseEvents());
}

TEST_F(PointerTest, ClickMode) {
    settings->setActivateMode(ActivateMode::click);
    moveTo(kTopCentre);
    EXPECT_FALSE(island().hovering()) << "moving in never opens";
    EXPECT_FALSE(windowOf().ignoresMouseEvents()) << "but the click must reach the island";

    clickAt(kTopCentre);
    EXPECT_TRUE(island().hovering());
    clickAt(kTopCentre); // a click inside belongs to the island's controls
    EXPECT_TRUE(island().hovering());

    island().setLocked(true);
    clickAt(kFarAway);
    EXPECT_TRUE(island().hovering()) << "locked";
    island().setLocked(false);
    clickAt(kFarAway);
    EXPECT_FALSE(island().hovering());
    EXPECT_TRUE(windowOf().ignoresMouseEvents());

    // Moving out of an open island closes it without a click once no grace is pending.
    clickAt(kTopCentre);
    island().beginTabSwitchGrace(2);
    moveTo(kFarAway);
    EXPECT_TRUE(island().hovering());
    advance(1);
    moveTo(kFarAway + QPointF(1, 0));
    EXPECT_TRUE(island().hovering());
    clock.advance(std::chrono::milliseconds(1000)); // grace over, check not yet run
    moveTo(kFarAway);
    EXPECT_FALSE(island().hovering());
}

TEST_F(PointerTest, SwitchedOffIslandsIgnoreThePointerButDragsStillEnd) {
    dragUrls = {QUrl::fromLocalFile("/tmp/a.png")};
    dragTo(kTopCentre);
    ASSERT_TRUE(island().dragOver());
    settings->setEnabled(false);
    advance(0);
    moveTo(kTopCentre);
    clickAt(kTopCentre);
    dragTo(kTopCentre + QPointF(1, 0));
    EXPECT_FALSE(island().hovering());
    controller().endDrag();
    EXPECT_FALSE(island().dragOver());
    EXPECT_FALSE(island().dragHasImage());
}

TEST_F(PointerTest, DragsMarkTheDropTarget) {
    struct Case {
        QList<QUrl> urls;
        bool hasImage;
    };
    const Case cases[] = {
        {{QUrl::fromLocalFile("/tmp/photo.png")}, true},
        {{QUrl::fromLocalFile("/tmp/notes.txt"), QUrl::fromLocalFile("/tmp/SHOT.JPG")}, true},
        {{QUrl::fromLocalFile("/tmp/notes.txt")}, false},
        {{QUrl("https://example.org/a.png")}, false},
        {{}, false}, // a drag that carries no file at all
    };
    for (const Case& c : cases) {
        dragUrls = c.urls;
        dragTo(kTopCentre);
        EXPECT_TRUE(island().dragOver());
        EXPECT_EQ(island().dragHasImage(), c.hasImage) << c.urls.size();
        EXPECT_FALSE(windowOf().ignoresMouseEvents());
        controller().endDrag();
        EXPECT_FALSE(island().dragOver());
        EXPECT_TRUE(windowOf().ignoresMouseEvents());
    }
    // The tray switched off: drags are not followed.
    settings->setFileTrayEnabled(false);
    dragTo(kTopCentre);
    EXPECT_FALSE(island().dragOver());
}

TEST_F(PointerTest, DropThatStartsAnUploadKeepsTheWindowTakingEvents) {
    dragTo(kTopCentre);
    island().setQuickUploadCount(1);
    controller().endDrag();
    EXPECT_FALSE(windowOf().ignoresMouseEvents());
}

TEST_F(PointerTest, OnlyTheIslandUnderThePointerOpens) {
    screens.setScreens({mainScreen(), rightScreen()});
    moveTo(QPointF(1440 + 640, 795)); // top centre of the right screen
    EXPECT_FALSE(island(0).hovering());
    EXPECT_TRUE(island(1).hovering());
}

// The hot key acts at once: the islands open locked with the pointer far from them, before
// any movement, in either mode; they stay click-through there.
TEST_F(PointerTest, ToggleLockLocksAllUnlessAllAreLocked) {
    for (ActivateMode mode : {ActivateMode::hover, ActivateMode::click}) {
        SCOPED_TRACE(int(mode));
        settings->setActivateMode(mode);
        screens.setScreens({mainScreen(), rightScreen()});
        pointer = kFarAway;
        island(1).setLocked(true);
        controller().toggleLock();
        EXPECT_TRUE(island(0).locked() && island(1).locked());
        EXPECT_TRUE(island(0).hovering() && island(1).hovering());
        EXPECT_EQ(island(0).spring(), Spring::liquid);
        EXPECT_TRUE(windowOf(0).ignoresMouseEvents() && windowOf(1).ignoresMouseEvents());
        controller().toggleLock();
        EXPECT_FALSE(island(0).locked() || island(1).locked());
        EXPECT_FALSE(island(0).hovering() || island(1).hovering());
    }
}

// The settings window comes up over the open island from its gear: the island closes, even
// within a tab switch's grace and with the pointer still where the gear was; a locked
// island stays open.
TEST_F(PointerTest, ClosingForTheSettingsWindowEndsHoverAndGrace) {
    screens.setScreens({mainScreen(), rightScreen()});
    moveTo(kTopCentre);
    ASSERT_TRUE(island(0).hovering());
    // The gear: near the open island's top-right corner, outside the closed island.
    const QRectF open = island(0).hoverZone();
    const QPointF gear(open.right() - 50, 880);
    moveTo(gear);
    island(0).beginTabSwitchGrace(2);
    island(1).setLocked(true);
    island(1).setHovering(true, Spring::liquid);

    controller().closeIslands();
    EXPECT_FALSE(island(0).hovering());
    EXPECT_EQ(island(0).spring(), Spring::liquidClose);
    EXPECT_TRUE(windowOf(0).ignoresMouseEvents());
    EXPECT_TRUE(island(1).hovering()) << "locked";
    moveTo(gear + QPointF(1, 0));
    EXPECT_FALSE(island(0).hovering()) << "no grace keeps it open";
    moveTo(kTopCentre);
    EXPECT_TRUE(island(0).hovering()) << "the pointer opens it again as ever";
}

// A peek, and the pointer opening the island, put its window above any window that came up
// since (the island was shown once at start).
TEST_F(PointerTest, OpeningRaisesTheShownWindow) {
    ASSERT_TRUE(windowOf().isShown());
    const int shown = windowOf().shows;
    controller().triggerWaterPeek(true);
    EXPECT_EQ(windowOf().shows, shown + 1);
    moveTo(kTopCentre);
    EXPECT_EQ(windowOf().shows, shown + 2);
    // A switched-off island is not brought back by a peek.
    settings->setEnabled(false);
    controller().applyVisibility();
    controller().triggerWaterPeek(true);
    EXPECT_FALSE(windowOf().isShown());
}

// The hot key releases the lock while the pointer is already away: no movement may follow to
// close the island, so it closes at once, unless the pointer is on it or a grace holds it.
TEST_F(PointerTest, ReleasingTheLockWithThePointerAwayClosesAtOnce) {
    const struct {
        const char* name;
        ActivateMode mode;
        QPointF pointer;
        bool grace;
        bool open;
    } cases[] = {
        {"hover mode, pointer away", ActivateMode::hover, kFarAway, false, false},
        {"click mode, pointer away", ActivateMode::click, kFarAway, false, false},
        {"pointer on the island", ActivateMode::hover, kTopCentre, false, true},
        {"a tab switch's grace", ActivateMode::hover, kFarAway, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setActivateMode(c.mode);
        screens.setScreens({mainScreen()}); // a fresh island per case
        if (c.mode == ActivateMode::hover)
            moveTo(kTopCentre);
        else
            clickAt(kTopCentre);
        ASSERT_TRUE(island().hovering());
        controller().toggleLock();
        moveTo(kFarAway);
        ASSERT_TRUE(island().hovering()) << "held open by the lock";
        pointer = c.pointer; // where the pointer is now, without a movement event
        if (c.grace)
            island().beginTabSwitchGrace(2);

        controller().toggleLock();
        EXPECT_FALSE(island().locked());
        EXPECT_EQ(island().hovering(), c.open);
        if (!c.open)
            EXPECT_EQ(island().spring(), Spring::liquidClose);
    }
}

// A click on a tab at the end of a wide header opens a narrower pane, which leaves the
// still pointer outside it. The island stays open, past the tab switch's grace, while the
// pointer makes its way to the new pane; once there, leaving closes it as ever. A pointer
// that goes off elsewhere without reaching the pane closes it too.
TEST_F(PointerTest, APaneThatShrinksAwayFromThePointerWaitsForIt) {
    const struct {
        const char* name;
        ActivateMode mode;
        bool reachesThePane;
    } cases[] = {
        {"hover mode, to the pane and out", ActivateMode::hover, true},
        {"hover mode, off elsewhere", ActivateMode::hover, false},
        {"click mode, to the pane and out", ActivateMode::click, true},
        {"click mode, off elsewhere", ActivateMode::click, false},
    };
    settings->setCalculatorEnabled(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setActivateMode(c.mode);
        screens.setScreens({mainScreen()}); // a fresh island per case
        if (c.mode == ActivateMode::hover)
            moveTo(kTopCentre);
        else
            clickAt(kTopCentre);
        ASSERT_TRUE(island().hovering());
        const QRectF wide = island().hoverZone();
        // The header's left end, where the tab was clicked.
        const QPointF tab(wide.left() + 12, 890);
        moveTo(tab);
        clickAt(tab);
        island().beginTabSwitchGrace(2);
        island().setTab(SettingsValues::PanelTab::calculator);
        const QRectF pane = island().hoverZone();
        ASSERT_FALSE(zoneContains(pane, tab)) << "the calculator's pane is narrower";

        advance(3); // past the grace and its check
        EXPECT_TRUE(island().hovering());
        moveTo(tab + QPointF(40, -20)); // on the way
        EXPECT_TRUE(island().hovering());
        EXPECT_TRUE(windowOf().ignoresMouseEvents()) << "clicks beside the pane go through";
        if (c.reachesThePane) {
            moveTo(QPointF(pane.center().x(), 880));
            EXPECT_TRUE(island().hovering());
            EXPECT_EQ(windowOf().mouseZone(), pane) << "the pane takes the next click";
            moveTo(tab);
            EXPECT_FALSE(island().hovering()) << "left after it was reached";
        } else {
            moveTo(kFarAway);
            EXPECT_FALSE(island().hovering()) << "gone without reaching it";
        }
        EXPECT_TRUE(windowOf().ignoresMouseEvents());
    }
}

// The welcome comes up under a pointer that already rests where its button will be: no
// movement follows, and the first click must reach it all the same. Once it ends, the
// window lets clicks through again.
TEST_F(PointerTest, TheWelcomeTakesClicksWithoutAMovement) {
    bool welcome = false;
    services.welcomeActive = [&welcome] {
        return welcome;
    };
    pointer = QPointF(720, 720); // the button's place, below the closed island
    moveTo(pointer);
    ASSERT_TRUE(windowOf().ignoresMouseEvents());
    welcome = true;
    controller().welcomeChanged();
    EXPECT_EQ(windowOf().mouseZone(), island().hoverZone());
    EXPECT_TRUE(zoneContains(*windowOf().mouseZone(), pointer));
    moveTo(kFarAway);
    EXPECT_FALSE(windowOf().ignoresMouseEvents()) << "whatever the pointer does";
    welcome = false;
    controller().welcomeChanged();
    EXPECT_TRUE(windowOf().ignoresMouseEvents());
    services.welcomeActive = [] {
        return false;
    };
}

TEST_F(PointerTest, MovesOutsideEveryZoneChangeNothing) {
    screens.setScreens({mainScreen(), rightScreen()});
    SignalCounter first(&island(0));
    SignalCounter second(&island(1));
    const int writes = windowOf(0).zoneWrites + windowOf(1).zoneWrites;
    for (int i = 0; i < 1000; ++i)
        moveTo(QPointF(50 + (i % 700), 100 + (i % 300)));
    EXPECT_EQ(first.total() + second.total(), 0);
    EXPECT_EQ(windowOf(0).zoneWrites + windowOf(1).zoneWrites, writes);
}

} // namespace
} // namespace nimbrel::test
