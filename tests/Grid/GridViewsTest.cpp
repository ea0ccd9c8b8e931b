// The grid views offscreen: the board follows the settings' pages and keeps the page in
// range, every tile content loads without a warning, and the water and quick-links tiles
// act on what they show.
#include "IslandQmlPlugins.h"
#include "app/Grid/Views/GridModels.h"
#include "app/Weather/WeatherController.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/ManualAnimationDriver.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Turns a bare component name into its resource address in the compiled-in Nimbrel/Grid module, so
// "GridWaterTile" loads GridWaterTile.qml. The name has to match the QML file exactly, without the
// extension.
QUrl view(const char* file) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Grid/%1.qml").arg(QLatin1String(file)));
}

// Every call draws a fresh random id, so two tiles with the same widget and size still count as
// different tiles.
IslandTile tile(NookWidget widget, TileSize size, qint64 col = 0, qint64 row = 0) {
    return IslandTile{QUuid::createUuid(), widget, size, col, row};
}

class GridViews : public test::SettingsFixture {
protected:
    // EXPECT is used because the ASSERT macros return void and cannot stand in a method with a
    // result. A load failure, or a root object that is no QQuickItem, therefore comes back as
    // null, and each caller has to assert on the pointer before using it.
    QQuickItem* make(const char* file, QVariantMap properties = {}) {
        auto* item = qobject_cast<QQuickItem*>(qml.create(view(file), properties));
        EXPECT_TRUE(item) << qml.warnings().join(u'\n').toStdString();
        return item;
    }
    QVariant obj(QObject* o) { return QVariant::fromValue(o); }
    // Finds a descendant at any depth by its objectName. The names are a contract with the QML
    // files: renaming one there makes this return null.
    static QQuickItem* child(QQuickItem* root, const char* name) {
        return root->findChild<QQuickItem*>(QLatin1String(name));
    }
    // The empty second page makes stored and shown indexes differ: the water tile sits on page 3
    // of the settings but on page 2 of the board.
    void threePages() {
        settings->setGridPages({{tile(NookWidget::music, TileSize::square)},
                                {},
                                {tile(NookWidget::clock, TileSize::wide)},
                                {tile(NookWidget::water, TileSize::small, 4, 1)}});
    }

    std::unique_ptr<Settings> settings = pristine();
    // Takes a reference to the dereferenced settings, so settings has to be declared, and with
    // that constructed, before it. The QML helper comes last and is destroyed first, ahead of the
    // objects its items were given.
    WeatherController weather{*settings, scheduler};
    test::QmlLoadTest qml;
};

TEST_F(GridViews, BoardWithoutTilesLeavesThePageAlone) {
    settings->setGridPages({{}, {}});
    // Page 3 is out of range on purpose. With no filled page there is no last page to clamp to,
    // and the stored number must survive for the time when tiles exist again.
    settings->setGridIslandPage(3);
    IslandGridBoard board;
    board.setSettings(settings.get());
    EXPECT_EQ(board.pageCount(), 0);
    EXPECT_TRUE(board.tiles().isEmpty());
    EXPECT_EQ(settings->gridIslandPage(), 3) << "no page to clamp to";
    EXPECT_FALSE(board.go(0));
}

TEST_F(GridViews, BoardKeepsThePageInRange) {
    threePages();
    // Three filled pages have the indexes 0 to 2, so handing over the settings pulls 7 down to 2
    // and stores that.
    settings->setGridIslandPage(7);
    IslandGridBoard board;
    board.setSettings(settings.get());
    EXPECT_EQ(board.pageCount(), 3) << "empty pages are skipped";
    EXPECT_EQ(board.currentPage(), 2);
    EXPECT_EQ(settings->gridIslandPage(), 2) << "written back when the board comes up";

    // The lone small tile at column 4 makes a board one column wide.
    ASSERT_EQ(board.tiles().size(), 1);
    // The tile is stored at column 4 yet starts at x 0, and the board is just as wide as the tile:
    // the unused columns before it take no room.
    const QVariantMap only = board.tiles().first().toMap();
    EXPECT_EQ(only.value("x").toDouble(), 0);
    EXPECT_EQ(board.boardWidth(), only.value("w").toDouble());

    // The result of swipe() and go() tells whether the page changed, so a move stopped at either
    // end gives false.
    EXPECT_FALSE(board.swipe(+1)) << "already on the last page";
    EXPECT_TRUE(board.swipe(-1));
    EXPECT_EQ(settings->gridIslandPage(), 1);
    EXPECT_TRUE(board.go(0));
    EXPECT_FALSE(board.go(-4)) << "limited to page 0, which is current";

    // Deleting the last page while it is shown moves to the new last page.
    EXPECT_TRUE(board.go(2));
    // This is a copy of all four stored pages, the empty one included. Without the last, music and
    // clock remain, so the board has two pages and the shown page 2 becomes 1. Nothing is called
    // on the board itself: it has to react to the settings' change.
    GridPages pages = settings->gridPages();
    pages.removeLast();
    settings->setGridPages(pages);
    EXPECT_EQ(board.pageCount(), 2);
    EXPECT_EQ(settings->gridIslandPage(), 1);
}

TEST_F(GridViews, GridViewShowsEmptyStateOrBoardAndDots) {
    settings->setGridPages({});
    QQuickItem* empty = make("IslandGridView",
                             {{"settings", obj(settings.get())}, {"width", 500}, {"height", 140}});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(child(empty, "empty")->isVisible());
    EXPECT_FALSE(child(empty, "dots")->isVisible());

    threePages();
    QQuickItem* grid = make("IslandGridView", {{"settings", obj(settings.get())},
                                               {"weather", obj(&weather)},
                                               {"width", 500},
                                               {"height", 140}});
    ASSERT_TRUE(grid);
    EXPECT_FALSE(child(grid, "empty")->isVisible());
    EXPECT_TRUE(child(grid, "dots")->isVisible());
    EXPECT_GT(child(grid, "board")->width(), 0);
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(GridViews, EveryTileContentLoadsAtEverySize) {
    // Both loops rely on systemMonitor and full being the last enumerators and on values running
    // from 0 without gaps. A widget or size added behind them is not covered until the bound is
    // moved.
    for (int w = 0; w <= int(NookWidget::systemMonitor); ++w) {
        for (int s = 0; s <= int(TileSize::full); ++s) {
            QQuickItem* item = make("IslandTileContent", {{"widget", w},
                                                          {"size", s},
                                                          {"settings", obj(settings.get())},
                                                          {"weather", obj(&weather)},
                                                          {"width", 120},
                                                          {"height", 120}});
            ASSERT_TRUE(item) << w << " at " << s;
            // The outer component can load without trouble while its content stays blank, so the
            // content's own item is checked too.
            EXPECT_TRUE(child(item, "content")->property("item").value<QObject*>())
                << "nothing drawn for " << w << " at " << s;
        }
    }
    // The loops above ran without a reading; the wide tile now gets one, so that it has a
    // condition to name.
    weather.setNow(WeatherNow{28, 2, true, QStringLiteral("HN"), 30, 70, 8, 80});
    QQuickItem* wide = make("IslandTileContent", {{"widget", int(NookWidget::weather)},
                                                  {"size", int(TileSize::wide)},
                                                  {"weather", obj(&weather)},
                                                  {"width", 200},
                                                  {"height", 59}});
    ASSERT_TRUE(wide);
    EXPECT_TRUE(child(wide, "condition")) << "the wide weather tile names the condition";
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(GridViews, WaterTileLogsAndTakesBackDrinks) {
    // From here animations move only through time.step(), which lets the test stop in the middle
    // of a roll.
    test::ManualAnimationDriver time;
    settings->setWaterPerDrinkML(250);
    QQuickItem* tileItem =
        make("GridWaterTile",
             {{"settings", obj(settings.get())}, {"wide", true}, {"width", 184}, {"height", 43}});
    ASSERT_TRUE(tileItem);
    QQuickItem* minus = child(tileItem, "minus");
    ASSERT_TRUE(minus);
    EXPECT_FALSE(minus->isEnabled()) << "nothing drunk today";
    EXPECT_DOUBLE_EQ(minus->opacity(), 0.5);

    // Invoked by name through the meta-object, so no mouse event has to be delivered to the
    // offscreen item.
    QMetaObject::invokeMethod(child(tileItem, "plus"), "pressed");
    EXPECT_EQ(settings->waterConsumedML(), 250);
    EXPECT_TRUE(minus->isEnabled());
    // 250 of 2000 ml is 12.5 percent, which the tile shows as 12.
    EXPECT_EQ(child(tileItem, "percent")->property("text").toString(), QStringLiteral("12%"));
    EXPECT_EQ(child(tileItem, "amount")->property("text").toString(), QStringLiteral("250/2000ml"));

    // The numbers roll: the new one comes in from below while the old one leaves upwards;
    // once settled only the new one is drawn, where it belongs.
    QQuickItem* percent = child(tileItem, "percent");
    QQuickItem* leaving = child(percent, "leavingText");
    QQuickItem* current = child(percent, "currentText");
    ASSERT_TRUE(leaving && current);
    // 100 ms falls inside the roll. As y grows downwards, the old text above its place has a
    // negative y and the new one below it a positive y.
    time.step(std::chrono::milliseconds(100));
    EXPECT_TRUE(leaving->isVisible());
    EXPECT_EQ(leaving->property("text").toString(), QStringLiteral("0%"));
    EXPECT_LT(leaving->y(), 0);
    EXPECT_GT(current->y(), 0);
    EXPECT_EQ(current->property("text").toString(), QStringLiteral("12%"));
    time.step(std::chrono::milliseconds(1500));
    EXPECT_FALSE(leaving->isVisible());
    EXPECT_DOUBLE_EQ(current->y(), 0);
    EXPECT_DOUBLE_EQ(current->opacity(), 1);
    // Fewer drinks roll the same way (counting up).
    QMetaObject::invokeMethod(minus, "pressed");
    // (The hand-driven animation clock counts the pause since the last roll into the
    // first frame of this one: look at its first frame.)
    time.step(std::chrono::milliseconds(16));
    // Taking the drink back swaps the roles: 12% is now the text that leaves and 0% the one that
    // arrives.
    EXPECT_EQ(current->property("text").toString(), QStringLiteral("0%"));
    EXPECT_EQ(leaving->property("text").toString(), QStringLiteral("12%"));
    EXPECT_TRUE(leaving->isVisible());
    EXPECT_GT(current->y(), 0) << "from below, as when counting up";
    time.step(std::chrono::milliseconds(1500));
    EXPECT_TRUE(qml.noWarnings());
}

TEST_F(GridViews, QuickLinksTilePagesWhatDoesNotFit) {
    QVariantList links;
    // Seven links at six to a page need two pages: six on page 0 and the remaining one on page 1.
    for (int i = 0; i < 7; ++i)
        links.append(QVariantMap{{"name", QStringLiteral("App%1").arg(i + 1)}});
    QQuickItem* grid = make("GridQuickLinksView",
                            {{"links", links}, {"compact", true}, {"width", 150}, {"height", 100}});
    ASSERT_TRUE(grid);
    EXPECT_TRUE(child(grid, "dots")->isVisible());
    EXPECT_EQ(child(grid, "links")->property("links").toList().size(), 6);
    grid->setProperty("page", 1);
    EXPECT_EQ(child(grid, "links")->property("links").toList().size(), 1);
    // The requested page may lie beyond the end; the limit shows in the separate shownPage
    // property, which stays at 1, the last of the two pages.
    grid->setProperty("page", 9);
    EXPECT_EQ(grid->property("shownPage").toInt(), 1) << "shown page limited to the last";
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
