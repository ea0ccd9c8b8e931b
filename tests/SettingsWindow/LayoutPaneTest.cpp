// The Layout tab: the nook order and pages, the status items and the tool-tab order.
#include "app/SettingsWindow/LayoutPaneModel.h"
#include "app/SettingsWindow/StatusSectionModel.h"
#include "tests/Settings/SettingsFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using W = NookWidget;
using T = ToolTab;

// Runs the two models behind the Layout tab, one for the nook widgets and their pages, one for the
// status corner and the tool tabs, over the same live settings. Tests first fix an order and which
// items are on, then move, page or switch items through a model and read the stored order or the
// model's rows back. The two lists count positions differently: widget and tool-tab moves use
// places among the enabled items, status moves use places in the full order.
class LayoutPaneTest : public test::SettingsFixture {
protected:
    LayoutPaneTest() {
        layout.setSettings(settings.get());
        status.setSettings(settings.get());
    }

    // Only the given nook widgets switched on.
    void enableOnly(const NookWidgetList& on) {
        // Each switch is set either way, so the outcome does not depend on the defaults or on an
        // earlier call.
        settings->setMusicEnabled(on.contains(W::music));
        settings->setClockEnabled(on.contains(W::clock));
        settings->setWeatherEnabled(on.contains(W::weather));
        settings->setQuickLinksEnabled(on.contains(W::quickLinks));
        settings->setWaterWidgetEnabled(on.contains(W::water));
        settings->setAgentMonitorEnabled(on.contains(W::agentMonitor));
        settings->setTickerEnabled(on.contains(W::ticker));
        settings->setSystemMonitorEnabled(on.contains(W::systemMonitor));
        // The tile's own switch is not enough: it is listed only while the game itself is enabled
        // as well, which the tests set separately.
        settings->setPokemonWidgetEnabled(on.contains(W::pokemon));
    }
    void enableOnlyTabs(const QList<ToolTab>& on) {
        settings->setFileTrayEnabled(on.contains(T::fileTray));
        settings->setClipboardEnabled(on.contains(T::clipboard));
        settings->setCalculatorEnabled(on.contains(T::calculator));
        settings->setTranslateEnabled(on.contains(T::translate));
        settings->setFocusToolEnabled(on.contains(T::focus));
        settings->setMirrorEnabled(on.contains(T::mirror));
        settings->setEqEnabled(on.contains(T::equalizer));
        settings->setPokemonEnabled(on.contains(T::pokemon));
        // Kept on so that the tests notice if it ever appears among the enabled tabs, even when
        // the requested list is empty.
        settings->setAquariumEnabled(true); // never counts
    }

    std::unique_ptr<Settings> settings = live();
    LayoutPaneModel layout;
    StatusSectionModel status;
};

TEST_F(LayoutPaneTest, AMoveStoresTheEnabledInTheirNewOrderThenTheDisabled) {
    settings->setNookOrder({W::music, W::clock, W::weather, W::quickLinks, W::water,
                            W::agentMonitor, W::ticker, W::systemMonitor, W::pokemon});
    enableOnly({W::music, W::weather, W::water, W::ticker});
    ASSERT_EQ(layout.enabledWidgets(), (NookWidgetList{W::music, W::weather, W::water, W::ticker}));

    const struct {
        // Both are positions among the enabled widgets, not in the stored order of nine. The rows
        // build on each other: each starts from the order the one before has stored. A target
        // outside the list is clamped, so -5 acts as 0 and 99 as 3. The disabled widgets keep
        // their own order behind the enabled ones.
        int from, to;
        NookWidgetList stored;
    } rows[] = {
        {3,
         0,
         {W::ticker, W::music, W::weather, W::water, W::clock, W::quickLinks, W::agentMonitor,
          W::systemMonitor, W::pokemon}},
        {0,
         3,
         {W::music, W::weather, W::water, W::ticker, W::clock, W::quickLinks, W::agentMonitor,
          W::systemMonitor, W::pokemon}},
        {1,
         -5,
         {W::weather, W::music, W::water, W::ticker, W::clock, W::quickLinks, W::agentMonitor,
          W::systemMonitor, W::pokemon}},
        {0,
         99,
         {W::music, W::water, W::ticker, W::weather, W::clock, W::quickLinks, W::agentMonitor,
          W::systemMonitor, W::pokemon}},
    };
    for (const auto& row : rows) {
        layout.move(row.from, row.to);
        EXPECT_EQ(settings->nookOrder(), row.stored) << row.from << " → " << row.to;
    }
    // A row that is not in the list changes nothing.
    const NookWidgetList before = settings->nookOrder();
    // Four widgets are enabled, so 4 is the first position past the end. Unlike the target, the
    // source is not clamped, as that would move a widget nobody picked.
    layout.move(4, 0);
    layout.move(-1, 0);
    EXPECT_EQ(settings->nookOrder(), before);
}

TEST_F(LayoutPaneTest, EnabledForTheListDiffersFromThePagesForTheAgentMonitor) {
    enableOnly({W::agentMonitor, W::pokemon});
    settings->setPokemonEnabled(false);
    agentsActive = false;
    // The fixture's agent flag is a plain variable that announces nothing, so the values derived
    // from it have to be recalculated by hand.
    settings->refreshDerived();
    // The Pokémon tile needs the game; the agent monitor is listed without an active agent
    // but shows on no page.
    EXPECT_EQ(layout.enabledWidgets(), (NookWidgetList{W::agentMonitor}));
    // The only listed widget shows on no page, and that makes zero pages, not one empty page.
    EXPECT_EQ(layout.pageCount(), 0);
    EXPECT_EQ(layout.enabledRows().size(), 1);
}

TEST_F(LayoutPaneTest, TheShownPageStaysWithinThePages) {
    enableOnly({W::music, W::clock, W::weather});
    settings->setNookPerPage(1);
    ASSERT_EQ(layout.pageCount(), 3);
    layout.showPage(2);
    EXPECT_EQ(layout.shownPage(), 2);
    QSignalSpy pageChanged(&layout, &LayoutPaneModel::pageChanged);
    // Three widgets at three to a page need a single page, so the shown page 2 no longer exists
    // and has to fall back to 0.
    layout.setNookPerPage(3);
    EXPECT_EQ(layout.pageCount(), 1);
    EXPECT_EQ(layout.previewPage(), 0);
    EXPECT_EQ(layout.shownPage(), 0);
    // The fallback must be announced, or a view bound to the page would stay on the missing one.
    EXPECT_GE(pageChanged.count(), 1);
    layout.setNookPerPage(7); // not offered
    // The refused 7 leaves the 3 set before.
    EXPECT_EQ(settings->nookPerPage(), 3);
}

TEST_F(LayoutPaneTest, APageDragTurnsBeyondAFifthOfTheWidth) {
    enableOnly({W::music, W::clock, W::weather});
    settings->setNookPerPage(1);
    // A fifth of 500 is 100, and the drag must go beyond it: 101 turns the page, 100 does not. A
    // negative translation goes to the next page, a positive one to the previous. At either end
    // the page stays, however long the drag.
    const struct {
        int start;
        double translation;
        int page;
    } rows[] = {
        {0, -120, 1}, {0, -90, 0}, {1, 101, 0}, {1, 100, 1}, {2, -300, 2}, {0, 300, 0},
    };
    for (const auto& row : rows) {
        // Sets the start page anew, so the rows do not depend on where the last drag ended.
        layout.showPage(row.start);
        layout.endPageDrag(row.translation, 500);
        EXPECT_EQ(layout.shownPage(), row.page) << row.start << " " << row.translation;
    }
    // With one page, any drag springs back to it.
    settings->setNookPerPage(3);
    layout.endPageDrag(-400, 500);
    EXPECT_EQ(layout.shownPage(), 0);
}

TEST_F(LayoutPaneTest, MiniatureSymbolsAndNames) {
    enableOnly({W::pokemon, W::systemMonitor});
    settings->setPokemonEnabled(true);
    // The two enabled widgets come first and in this order, so the miniature's entries can be
    // checked by position.
    settings->setNookOrder({W::pokemon, W::systemMonitor, W::music, W::clock, W::weather,
                            W::quickLinks, W::water, W::agentMonitor, W::ticker});
    const QVariantList pages = layout.pages();
    // The result is a list of pages, each itself a list of maps with a symbol and a label.
    ASSERT_EQ(pages.size(), 1);
    const QVariantList first = pages.first().toList();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first.at(0).toMap().value("symbol"), QStringLiteral("circle.inset.filled"));
    EXPECT_EQ(first.at(0).toMap().value("label"), QStringLiteral("Pokémon"));
    EXPECT_EQ(first.at(1).toMap().value("symbol"), QStringLiteral("chart.bar.xaxis"));
}

// ---- status corner and tool tabs ----------------------------------------------------------

TEST_F(LayoutPaneTest, StatusItemsMoveInPlaceShownOrNot) {
    using S = StatusItem;
    // Hidden items keep their place in the order, so moving one has to work just as it does for a
    // shown one.
    settings->setStatusShowBluetooth(false);
    status.moveStatus(3, 0); // the hidden Bluetooth item
    EXPECT_EQ(settings->statusOrder(),
              (StatusItemList{S::bluetooth, S::date, S::clock, S::battery, S::water}));
    // A target past the end means the last place.
    status.moveStatus(0, 10);
    EXPECT_EQ(settings->statusOrder(),
              (StatusItemList{S::date, S::clock, S::battery, S::water, S::bluetooth}));
    // Five items have positions 0 to 4, so this source does not exist and the order stays as it
    // is.
    status.moveStatus(5, 0);
    EXPECT_EQ(settings->statusOrder().last(), S::bluetooth);

    // Its sample shows at its place once switched on.
    status.setShown(int(S::bluetooth), true);
    const QVariantList samples = status.samples();
    ASSERT_EQ(samples.size(), 5);
    EXPECT_EQ(samples.last().toMap().value("view"), QStringLiteral("bluetooth"));
}

TEST_F(LayoutPaneTest, NothingShownLeavesAllRowsToReorder) {
    for (StatusItem item : allCases<StatusItem>())
        status.setShown(int(item), false);
    EXPECT_FALSE(status.anyShown());
    EXPECT_TRUE(status.samples().isEmpty());
    // The rows must outlast the samples: without them, there would be nothing left to switch an
    // item on again.
    EXPECT_EQ(status.statusRows().size(), 5);
    EXPECT_FALSE(status.statusRows().first().toMap().value("on").toBool());
}

TEST_F(LayoutPaneTest, ATabMoveStoresTheEnabledTabsThenTheOthers) {
    settings->setToolTabOrder({T::fileTray, T::clipboard, T::calculator, T::translate, T::focus,
                               T::aquarium, T::mirror, T::equalizer, T::pokemon});
    enableOnlyTabs({T::fileTray, T::calculator, T::mirror});
    ASSERT_EQ(status.enabledTabs(), (QList<ToolTab>{T::fileTray, T::calculator, T::mirror}));
    // Position 2 among the three enabled tabs is the mirror, though it is seventh in the stored
    // order.
    status.moveTab(2, 0);
    // The aquarium is switched on but still goes with the others, as it is not one of the enabled
    // tabs.
    EXPECT_EQ(settings->toolTabOrder(),
              (QList<ToolTab>{T::mirror, T::fileTray, T::calculator, T::clipboard, T::translate,
                              T::focus, T::aquarium, T::equalizer, T::pokemon}));
    EXPECT_EQ(status.tabRows().first().toMap().value("symbol"), QStringLiteral("camera.fill"));
    enableOnlyTabs({});
    EXPECT_TRUE(status.tabRows().isEmpty());
}

TEST_F(LayoutPaneTest, WaterSampleCountsOnlyTodaysIntake) {
    // The fixture's clock: 10 March 2026, 09:00 UTC (16:00 in its UTC+7 calendar).
    settings->setWaterConsumedML(750);
    settings->setWaterConsumedDate(QDateTime(QDate(2026, 3, 10), QTime(1, 0), QTimeZone::utc()));
    // 01:00 UTC on the 10th is 08:00 in the fixture's calendar, the same day as its 16:00 now, so
    // the amount counts. Water is the last of the samples.
    EXPECT_EQ(status.samples().last().toMap().value("text"), QStringLiteral("750ml"));
    // 16:59 UTC of the 9th is still the 9th … 23:59 in UTC+7.
    settings->setWaterConsumedDate(QDateTime(QDate(2026, 3, 9), QTime(16, 59), QTimeZone::utc()));
    // The stored amount has not been set again; the older date alone makes it count as nothing.
    EXPECT_EQ(status.waterToday(), 0);
    EXPECT_EQ(status.samples().last().toMap().value("text"), QStringLiteral("0ml"));
}

} // namespace
} // namespace nimbrel
