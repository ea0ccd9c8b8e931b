/*
 * Checks the sums that place an island on its screen, first on bare ScreenInfo values and then on
 * islands run by the shell fixture. Y grows upward here, so on the 1440 by 900 main screen the top
 * edge is y = 900 and the island is centred on x = 720. The fixture tests change settings,
 * services, screens or the island itself and then ask the island for its zone or size again. The
 * grace tests move time by hand with advance(), so a delayed check runs only when a test lets it.
 */
#include "tests/Shell/ShellFixture.h"

#include "app/Island/State/NotchGeometry.h"

#include <gtest/gtest.h>

namespace nimbrel::test {
namespace {

using SettingsValues::CompactSlot;
using SettingsValues::PanelTab;

TEST(NotchGeometry, ScreensWithoutCameraHousingGetTheVirtualNotch) {
    // An inset alone is not enough: with one auxiliary area gone the housing's edges cannot be
    // worked out, so this screen gets the same virtual notch as a plain one.
    ScreenInfo insetOnly = notchedScreen();
    insetOnly.auxiliaryTopRight.reset();
    for (const ScreenInfo& screen : {mainScreen(), insetOnly}) {
        const NotchGeometry geo = NotchGeometry::forScreen(screen);
        EXPECT_FALSE(geo.hasNotch) << screen.name.toStdString();
        const double mid = screen.frame.x() + screen.frame.width() / 2;
        // The virtual notch is 200 by 32, centred, with its upper side on the screen's top edge.
        EXPECT_EQ(geo.notchRect, QRectF(mid - 100, maxY(screen.frame) - 32, 200, 32));
    }
}

TEST(NotchGeometry, CameraHousingLiesBetweenTheAuxiliaryAreas) {
    const NotchGeometry geo = NotchGeometry::forScreen(notchedScreen());
    EXPECT_TRUE(geo.hasNotch);
    // The housing is the gap between the two areas: x runs from 666 to 846, which gives the width
    // of 180.
    EXPECT_EQ(geo.notchRect, QRectF(666, 944, 180, 38));
}

TEST(NotchGeometry, DeviceNotchIsDecidedByTheFirstScreenWithAnInset) {
    ScreenInfo broken = notchedScreen();
    broken.auxiliaryTopLeft.reset();
    EXPECT_EQ(DeviceNotch::size({}), std::nullopt);
    // Screens without an inset are passed over, and if none has one there is no device notch.
    EXPECT_EQ(DeviceNotch::size({mainScreen(), rightScreen()}), std::nullopt);
    EXPECT_EQ(DeviceNotch::size({mainScreen(), notchedScreen()}), QSizeF(180, 38));
    // The first inset screen decides even when it lacks an area and a later one is fine.
    EXPECT_EQ(DeviceNotch::size({broken, notchedScreen()}), std::nullopt);
}

TEST(ScreenSpace, FlipsAboutThePrimaryBottomEdge) {
    const ScreenSpace space(900);
    EXPECT_EQ(space.toUpward(QPointF(10, 0)), QPointF(10, 900));
    // A rectangle's origin moves to its other horizontal edge, so its height counts too: 900 - (0
    // + 800) = 100.
    EXPECT_EQ(space.toUpward(QRectF(1440, 0, 1280, 800)), QRectF(1440, 100, 1280, 800));
    const QRectF r(3, 40, 20, 30);
    // Flipping twice must give the rectangle back: y 40 becomes 900 - 70 = 830, and then 900 - 860
    // = 40.
    EXPECT_EQ(space.toDownward(space.toUpward(r)), r);
    // The top row of pixels lies inside a zone that reaches above the top edge.
    EXPECT_TRUE(zoneContains(QRectF(0, 860, 100, 48), space.toUpward(QPointF(50, 0))));
    // Leaving out the max edge means a point on the border of two adjoining zones belongs to one
    // of them only.
    EXPECT_FALSE(zoneContains(QRectF(0, 0, 10, 10), QPointF(10, 5))); // max edge excluded
}

class HoverZoneTest : public ShellFixture {};

TEST_F(HoverZoneTest, ClosedIslandShapes) {
    struct Case {
        const char* name;
        bool agentMonitor;
        int waiting;
        bool agentActive;
        QString title;
        bool musicEnabled;
        bool withSlots;
        QRectF zone;
    };
    // The three closed shapes: 235 wide for slots, 365 wide for music or agents, and a bare strip
    // when there is nothing to show. The strip reaches 8 below the top edge and 40 above it, so a
    // pointer pushed against the edge is still inside.
    const QRectF compact(720 - 117.5, 862, 235, 38);
    const QRectF extended(720 - 182.5, 862, 365, 38);
    const QRectF strip(620, 892, 200, 48);
    const Case cases[] = {
        {"slots only", true, 0, false, {}, true, true, compact},
        {"nothing at all", true, 0, false, {}, true, false, strip},
        {"agent waiting, no music, no slots", true, 1, false, {}, true, false, extended},
        {"agent active", true, 0, true, {}, true, false, extended},
        {"music playing", true, 0, false, "Song", true, false, extended},
        {"monitor off ignores agents", false, 3, true, {}, true, true, compact},
        {"monitor off, music", false, 0, false, "Song", true, false, extended},
        {"music switched off", false, 0, false, "Song", false, false, strip},
    };
    for (const Case& c : cases) {
        settings->setAgentMonitorEnabled(c.agentMonitor);
        settings->setMusicEnabled(c.musicEnabled);
        settings->setCompactSlotLeft(c.withSlots ? CompactSlot::clock : CompactSlot::none);
        settings->setCompactSlotRight(CompactSlot::none);
        // The callbacks refer to the row in the table, which outlives the loop, so they stay valid
        // while the island asks them.
        services.agentWaitingCount = [&c] {
            return c.waiting;
        };
        services.agentHasActive = [&c] {
            return c.agentActive;
        };
        services.musicTitle = [&c] {
            return c.title;
        };
        EXPECT_EQ(island().hoverZone(), c.zone) << c.name;
    }
}

TEST_F(HoverZoneTest, OpenIslandSizes) {
    const QSizeF expanded = settings->islandExpandedSize();
    // With every tool on, the top bar asks for more than the 1440 wide screen: the island,
    // and so its zone, is as wide as the screen.
    auto zoneFor = [](QSizeF size) {
        // The zone reaches 6 below the island and 40 above the screen. For 400 by 500 it is x 520,
        // y 900 - 500 - 6 = 394, width 400 and height 546, ending at 940.
        size.setWidth(std::min(size.width(), 1440.0));
        return QRectF(720 - size.width() / 2, 900 - size.height() - 6, size.width(),
                      size.height() + 46);
    };
    island().setHovering(true);
    EXPECT_EQ(island().hoverZone(), zoneFor(expanded));

    struct Case {
        PanelTab tab;
        void (Settings::*enable)(const bool&);
        QSizeF size;
    };
    const Case cases[] = {
        {PanelTab::calculator, &Settings::setCalculatorEnabled, {400, 500}},
        {PanelTab::translate, &Settings::setTranslateEnabled, {480, 320}},
        {PanelTab::mirror, &Settings::setMirrorEnabled, {480, 360}},
        {PanelTab::equalizer, &Settings::setEqEnabled, {560, 380}},
        {PanelTab::pokemon, &Settings::setPokemonEnabled, {720, 520}},
        // The zone covers the whole drawn pane of these two as well.
        {PanelTab::focus, &Settings::setFocusToolEnabled, {380, 200}},
        {PanelTab::clipboard, &Settings::setClipboardEnabled, {440, 320}},
    };
    for (const Case& c : cases) {
        // The tab stays selected while its tool is off. The zone then falls back to the general
        // expanded size, and switching the tool on again brings the pane's own size back without
        // another setTab.
        island().setTab(c.tab);
        (settings.get()->*c.enable)(false);
        EXPECT_EQ(island().hoverZone(), zoneFor(settings->islandExpandedSize()))
            << int(c.tab) << " switched off";
        (settings.get()->*c.enable)(true);
        EXPECT_EQ(island().hoverZone(), zoneFor(c.size)) << int(c.tab);
    }

    // The quick-upload list and the welcome take precedence over the tab.
    for (auto [count, height] : {std::pair{1, 164.0}, {2, 214.0}, {5, 264.0}}) {
        // The clipboard tab is still selected from the last case, so its 440 by 320 would show if
        // the list did not win. The second file adds 50, but five files add only 50 more: the list
        // stops growing.
        island().setQuickUploadCount(count);
        EXPECT_EQ(island().hoverZone(), zoneFor(QSizeF(360, height))) << count;
    }
    services.welcomeActive = [] {
        return true;
    };
    // Five quick uploads are still set here, so this also shows that the welcome goes before the
    // list.
    EXPECT_EQ(island().hoverZone(), zoneFor(QSizeF(480, 240)));
}

TEST_F(HoverZoneTest, OpenStatesOtherThanHoveringCountAsOpen) {
    const QRectF closed = island().hoverZone();
    // Each flag is cleared before the next is set, so that each is seen to open the island alone.
    settings->setTranslateFlash(true);
    EXPECT_NE(island().hoverZone(), closed);
    settings->setTranslateFlash(false);
    settings->setManualOpen(true);
    EXPECT_NE(island().hoverZone(), closed);
    settings->setManualOpen(false);
    EXPECT_EQ(island().hoverZone(), closed);
}

TEST_F(HoverZoneTest, BuiltInNotchWidensToolPanesAndTheContainer) {
    screens.setScreens({notchedScreen(), rightScreen()});
    settings->setCalculatorEnabled(true);
    for (std::size_t i : {0u, 1u}) {
        ScreenNotch& n = island(i);
        n.setHovering(true);
        n.setTab(PanelTab::calculator);
        // The second screen has no housing, yet its island is widened as well: the device's notch
        // counts for every island. The calculator grows from 400 to 560, while the Pokémon pane at
        // 720 is already wide enough.
        EXPECT_EQ(n.hoverZone().width(), 560) << i; // 180 + 380
        n.setTab(PanelTab::pokemon);
        EXPECT_EQ(n.hoverZone().width(), 720) << i;
        EXPECT_EQ(n.containerSize().width(),
                  std::max(860.0, settings->islandMaxExpandedWidth() + 140));
    }
    // A very wide housing makes the container follow it.
    ScreenInfo wide = notchedScreen();
    wide.auxiliaryTopRight = QRectF(1166, 944, 346, 38); // housing 500 wide
    // New screens mean new islands, so island() has to be called again instead of keeping an
    // earlier reference.
    screens.setScreens({wide});
    EXPECT_EQ(island().containerSize(),
              QSizeF(std::max({860.0, settings->islandMaxExpandedWidth() + 140, 1020.0}), 560));
}

TEST_F(HoverZoneTest, DragZoneAndWindowFrame) {
    // The closed drag zone is 40 wider than the compact hover zone and runs from 862 to 940.
    // During a drag it takes the expanded width and reaches 30 below the island.
    EXPECT_EQ(island().dragZone(), QRectF(720 - 137.5, 862, 275, 78));
    island().setDragOver(true);
    const QSizeF e = settings->islandExpandedSize();
    EXPECT_EQ(island().dragZone(),
              QRectF(720 - e.width() / 2, 900 - e.height() - 30, e.width(), e.height() + 70));
    const double w = island().containerSize().width();
    // The window hangs from the top edge: 340 + 560 = 900.
    EXPECT_EQ(island().windowFrame(), QRectF(720 - w / 2, 340, w, 560));
    EXPECT_EQ(windowOf().frame(), island().windowFrame());
}

TEST_F(HoverZoneTest, GraceKeepsTheIslandOpenUntilItsLastCheck) {
    island().setHovering(true);
    island().beginTabSwitchGrace(2);
    advance(1);
    island().beginTabSwitchGrace(2); // pushes the grace to t = 3
    advance(1.5);                    // the first check (t = 2.05) finds the grace extended
    EXPECT_TRUE(island().hovering());
    advance(0.6); // t = 3.1: the second check closes the island
    EXPECT_FALSE(island().hovering());
    EXPECT_EQ(island().spring(), IslandSpring::Kind::liquidClose);
    EXPECT_TRUE(windowOf().ignoresMouseEvents());
}

TEST_F(HoverZoneTest, GraceCheckLeavesLockedOrPointedIslandsOpen) {
    island().setHovering(true);
    island().setLocked(true);
    island().beginTabSwitchGrace(2);
    advance(3);
    EXPECT_TRUE(island().hovering());

    island().setLocked(false);
    // The pointer is set without sending a move, so it is the check itself that must look where
    // the pointer is.
    pointer = kTopCentre;
    island().beginTabSwitchGrace(2);
    advance(3);
    EXPECT_TRUE(island().hovering());
}

TEST_F(HoverZoneTest, GraceUsesSteadyTimeNotTheWallClock) {
    island().setHovering(true);
    island().beginTabSwitchGrace(2);
    // Measured on the wall clock, the grace would now last an hour longer and the island would
    // stay open.
    clock.setWall(clock.now().addSecs(-3600)); // the user sets the clock back an hour
    advance(2.1);
    EXPECT_FALSE(island().hovering());
}

TEST_F(HoverZoneTest, DroppedIslandCancelsItsGraceCheck) {
    island().setHovering(true);
    const std::size_t before = scheduler.pendingCount();
    island().beginTabSwitchGrace(2);
    EXPECT_EQ(scheduler.pendingCount(), before + 1);
    screens.setScreens({mainScreen()}); // the rebuild drops the island and its check
    // A check left behind would later run for an island that is gone.
    EXPECT_EQ(scheduler.pendingCount(), before);
}

} // namespace
} // namespace nimbrel::test
