// Nook pages, island widths and heights, and grid geometry derived from the settings.

#include "tests/Settings/SettingsFixture.h"

namespace nimbrel::test {
namespace {

using SettingsGeometry = SettingsFixture;

// Switches off every nook widget, then on the ones given.
void onlyWidgets(Settings& s, std::initializer_list<NookWidget> widgets) {
    s.setPokemonEnabled(false);
    s.setMusicEnabled(false);
    s.setClockEnabled(false);
    s.setWeatherEnabled(false);
    s.setQuickLinksEnabled(false);
    s.setWaterWidgetEnabled(false);
    s.setAgentMonitorEnabled(false);
    s.setTickerEnabled(false);
    s.setSystemMonitorEnabled(false);
    for (NookWidget w : widgets) {
        switch (w) {
        case NookWidget::pokemon:
            s.setPokemonEnabled(true);
            s.setPokemonWidgetEnabled(true);
            break;
        case NookWidget::music:
            s.setMusicEnabled(true);
            break;
        case NookWidget::clock:
            s.setClockEnabled(true);
            break;
        case NookWidget::weather:
            s.setWeatherEnabled(true);
            break;
        case NookWidget::quickLinks:
            s.setQuickLinksEnabled(true);
            break;
        case NookWidget::water:
            s.setWaterWidgetEnabled(true);
            break;
        case NookWidget::agentMonitor:
            s.setAgentMonitorEnabled(true);
            break;
        case NookWidget::ticker:
            s.setTickerEnabled(true);
            break;
        case NookWidget::systemMonitor:
            s.setSystemMonitorEnabled(true);
            break;
        }
    }
}

TEST_F(SettingsGeometry, NookPagesFollowPerPageClampedToOneToThree) {
    auto s = pristine();
    onlyWidgets(*s, {NookWidget::music, NookWidget::clock, NookWidget::weather, NookWidget::water,
                     NookWidget::ticker});
    struct Case {
        qint64 perPage;
        QList<qsizetype> sizes;
    } cases[] = {
        {3, {3, 2}}, {0, {1, 1, 1, 1, 1}}, {-4, {1, 1, 1, 1, 1}}, {7, {3, 2}}, {2, {2, 2, 1}}};
    for (const Case& c : cases) {
        s->setNookPerPage(c.perPage);
        QList<qsizetype> sizes;
        for (const NookWidgetList& page : s->nookPages())
            sizes.append(page.size());
        EXPECT_EQ(sizes, c.sizes) << c.perPage;
    }
}

TEST_F(SettingsGeometry, AgentWidgetShowsOnlyWhileAnAgentIsActive) {
    auto s = pristine();
    onlyWidgets(*s, {NookWidget::agentMonitor});
    EXPECT_TRUE(s->enabledNook().isEmpty());
    agentsActive = true;
    EXPECT_EQ(s->enabledNook(), NookWidgetList{NookWidget::agentMonitor});
    s->setPokemonWidgetEnabled(true); // the game as a whole is still off
    EXPECT_EQ(s->enabledNook(), NookWidgetList{NookWidget::agentMonitor});
}

TEST_F(SettingsGeometry, TopBarFloor) {
    auto s = pristine();
    // Default: tools side 152 + 62 + 71 (pokemon and tray on) = 285; status side 349.
    EXPECT_EQ(s->nookTopBarFloor(), 2 * 349.0 + 200);
    s->setStatusCornerEnabled(false);
    s->setPokemonEnabled(false);
    s->setFileTrayEnabled(false);
    EXPECT_EQ(s->nookTopBarFloor(), 2 * 107.0 + 200);
    // The aquarium never counts; a tab list of only the aquarium gives no tools side.
    s->setAquariumEnabled(true);
    s->setToolTabOrder({ToolTab::aquarium});
    s->setCalculatorEnabled(true);
    EXPECT_EQ(s->nookTopBarFloor(), 2 * 107.0 + 200);
    s->setToolTabOrder({ToolTab::calculator});
    EXPECT_EQ(s->nookTopBarFloor(), 2 * (64.0 + 90 + 71) + 200);
    notchWidth = 180.0;
    EXPECT_EQ(s->nookTopBarFloor(), 2 * (64.0 + 90 + 71) + 180);
}

// With a tool pane open the header shows only the nook's tab and that pane's, so the tray
// pane's top bar needs room for those two alone, the Bluetooth pane's for the nook's tab;
// the nook keeps room for every switched-on tab.
TEST_F(SettingsGeometry, TopBarFloorCountsTheTabsTheHeaderShows) {
    auto s = pristine();
    s->setStatusCornerEnabled(false); // status side 107
    for (auto on : {&Settings::setFileTrayEnabled, &Settings::setClipboardEnabled,
                    &Settings::setCalculatorEnabled, &Settings::setTranslateEnabled,
                    &Settings::setFocusToolEnabled, &Settings::setMirrorEnabled,
                    &Settings::setEqEnabled, &Settings::setPokemonEnabled})
        (s.get()->*on)(true);
    const struct {
        PanelTab pane;
        double tools;
    } rows[] = {
        {PanelTab::nook, 152.0 + 62 + 90 + 60 + 70 + 82 + 90 + 64 + 71},
        {PanelTab::aquarium, 152.0 + 62 + 90 + 60 + 70 + 82 + 90 + 64 + 71},
        {PanelTab::khay, 64.0 + 62 + 71},
        {PanelTab::bluetooth, 64.0 + 71},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.pane));
        EXPECT_EQ(s->topBarFloor(row.pane), 2 * row.tools + 200);
    }
    EXPECT_EQ(s->nookTopBarFloor(), s->topBarFloor(PanelTab::nook));
    // Only the floor differs: a page wider than the tray's floor keeps its own width. (The
    // music-only nook switches the game, and so its tab, off.)
    onlyWidgets(*s, {NookWidget::music});
    EXPECT_EQ(s->islandExpandedSize(PanelTab::khay),
              QSizeF(std::max(200.0 + 320 + 44, 2 * (64.0 + 62 + 71) + 200), 216));
    EXPECT_EQ(s->islandExpandedSize(), QSizeF(2 * (rows[0].tools - 88) + 200, 216));
    s->setIslandUsesGrid(true);
    EXPECT_LT(s->islandExpandedSize(PanelTab::khay).width(), s->islandExpandedSize().width());
}

TEST_F(SettingsGeometry, ExpandedWidthPerPage) {
    auto s = pristine();
    s->setStatusCornerEnabled(false);
    s->setPokemonEnabled(false);
    s->setFileTrayEnabled(false); // floor 414
    onlyWidgets(*s, {});
    EXPECT_EQ(s->expandedWidth(), std::max({200.0 + 360, 220.0, 414.0}));
    s->setPanelWidth(-300);
    EXPECT_EQ(s->expandedWidth(), 414);

    s->setPanelWidth(200);
    onlyWidgets(*s, {NookWidget::music, NookWidget::clock, NookWidget::water});
    s->setNookPerPage(2);
    // Page 1: music + clock = 25 + 320 + 210 + 44, less the 200 of a multi-widget page;
    // page 2: water alone = 260 + 44, plus the whole panel width.
    s->setNookPage(0);
    EXPECT_EQ(s->expandedWidth(), 599);
    s->setNookPage(9);
    EXPECT_EQ(s->expandedWidth(), 504);
    s->setNookPage(-1);
    EXPECT_EQ(s->expandedWidth(), 599);
    EXPECT_EQ(s->maxExpandedWidth(), 599);
    // The game's tab widens the top bar, and the floor wins over a narrower page.
    s->setPokemonEnabled(true);
    EXPECT_EQ(s->expandedWidth(), 2 * (152.0 + 71) + 200);
}

TEST_F(SettingsGeometry, WidgetWidths) {
    auto s = pristine();
    EXPECT_EQ(s->nookWidgetWidth(NookWidget::quickLinks), 88);
    s->setQuickLinks(QuickLinkList(12));
    EXPECT_EQ(s->nookWidgetWidth(NookWidget::quickLinks), 5 * 64 + 24);
    s->setQuickLinksTheme(QuickLinksTheme::card);
    s->setQuickLinksPerRow(0);
    EXPECT_EQ(s->nookWidgetWidth(NookWidget::quickLinks), 124);
    s->setClockStyle(ClockStyle::analog);
    EXPECT_EQ(s->nookWidgetWidth(NookWidget::clock), 150);
    EXPECT_EQ(s->nookWidgetWidth(NookWidget::weather), 250);
    s->setWeatherShowFeelsLike(false);
    s->setWeatherShowHumidity(false);
    s->setWeatherShowAQI(false);
    EXPECT_EQ(s->nookWidgetWidth(NookWidget::weather), 185);
}

TEST_F(SettingsGeometry, GridCellsColumnsAndHeights) {
    auto s = pristine();
    EXPECT_EQ(Settings::gridBoundCells({}), (Settings::Cells{1, 1}));
    EXPECT_EQ(s->gridColumnWidths({}), QList<double>{0.0});
    EXPECT_EQ(s->gridContentWidth({}), 0.0);

    const GridPage music{IslandTile{QUuid(), NookWidget::music, TileSize::square, 0, 0}};
    EXPECT_EQ(s->gridColumnWidths(music), (QList<double>{156, 156}));
    EXPECT_EQ(s->gridContentWidth(music), 320);

    // Columns offset from the left count from the leftmost tile.
    const GridPage offset{IslandTile{QUuid(), NookWidget::water, TileSize::small, 3, 1},
                          IslandTile{QUuid(), NookWidget::clock, TileSize::wide, 4, 0}};
    EXPECT_EQ(Settings::gridBoundCells(offset), (Settings::Cells{3, 2}));
    EXPECT_EQ(s->gridColumnWidths(offset), (QList<double>{260, 101, 101}));

    s->setGridPages({music});
    EXPECT_EQ(s->islandGridRowH(music), (126.0 - 8) / 2);
    EXPECT_EQ(s->islandGridPanelHeight(), 59 * 2 + 8 + 50 + 40);
    s->setGridPages({music, offset, {}});
    EXPECT_EQ(s->islandGridRowH(music), (112.0 - 8) / 2);
    EXPECT_EQ(s->islandGridPanelHeight(), 52 * 2 + 8 + 50 + 14 + 40);
}

TEST_F(SettingsGeometry, ExpandedSizeInGridMode) {
    auto s = pristine();
    s->setIslandUsesGrid(true);
    s->setStatusCornerEnabled(false);
    s->setPokemonEnabled(false);
    s->setFileTrayEnabled(false); // floor 414
    const GridPage music{IslandTile{QUuid(), NookWidget::music, TileSize::square, 0, 0}};
    const GridPage wide{IslandTile{QUuid(), NookWidget::quickLinks, TileSize::full, 0, 0}};
    s->setGridPages({music, wide});
    EXPECT_EQ(s->islandExpandedSize().width(), std::max(320.0 + 98, 414.0));
    EXPECT_EQ(s->islandExpandedSize().height(), s->islandGridPanelHeight());
    const double wideWidth = s->gridContentWidth(wide) + 98;
    EXPECT_EQ(s->islandMaxExpandedWidth(), std::max(wideWidth, 418.0));

    // Without any tile, the widest width is just the notch clearance, with no top-bar floor.
    s->setGridPages({{}, {}});
    EXPECT_EQ(s->islandMaxExpandedWidth(), 320);
    notchWidth = 250.0;
    EXPECT_EQ(s->islandMaxExpandedWidth(), 370);
    // The top bar floor counts the notch too: 2 × 107 + 250.
    EXPECT_EQ(s->islandExpandedSize().width(), 464);

    s->setIslandUsesGrid(false);
    EXPECT_EQ(s->islandExpandedSize(), QSizeF(s->expandedWidth(), 216));
}

TEST_F(SettingsGeometry, DefaultGridPages) {
    const GridPages pages = Settings::defaultGridPages();
    ASSERT_EQ(pages.size(), 2);
    const QList<std::tuple<NookWidget, TileSize, qint64, qint64>> expected[] = {
        {{NookWidget::music, TileSize::square, 0, 0},
         {NookWidget::clock, TileSize::wide, 2, 0},
         {NookWidget::water, TileSize::small, 4, 0}},
        {{NookWidget::weather, TileSize::square, 0, 0},
         {NookWidget::quickLinks, TileSize::square, 2, 0},
         {NookWidget::pokemon, TileSize::square, 4, 0}}};
    for (int p = 0; p < 2; ++p) {
        QList<std::tuple<NookWidget, TileSize, qint64, qint64>> got;
        for (const IslandTile& t : pages[p])
            got.append({t.widget, t.size, t.col, t.row});
        EXPECT_EQ(got, expected[p]);
    }
    EXPECT_NE(Settings::defaultGridPages(), pages);
}

} // namespace
} // namespace nimbrel::test
