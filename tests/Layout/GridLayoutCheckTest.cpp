// The nook's tile grid through the layout check in every language: every widget at every
// size it allows, in the island's grid as the application draws it, the sample boards of
// the grid developer switches in the island, and the tiles of the "--grid-sizes" matrix at
// the editor's cell geometry.
#include "app/Grid/GridLayout.h"
#include "app/Grid/Sheets/GridSheetData.h"
#include "app/Island/IslandSprings.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "tests/Layout/LayoutWorld.h"
#include "tests/support/QmlLoadTest.h"

#include <QMetaEnum>
#include <QUuid>

namespace nimbrel::test::layout {
namespace {

using Spring = IslandSpring::Kind;

QString tileName(const QQuickItem* tile) {
    const QString widget = QString::fromLatin1(
        QMetaEnum::fromType<NookWidget>().valueToKey(tile->property("widget").toInt()));
    return widget;
}
QString tileSize(const QQuickItem* tile) {
    const auto size = TileSize(tile->property("size").toInt());
    return QStringLiteral("%1×%2").arg(tileCols(size)).arg(tileRows(size));
}

class GridLayoutCheck : public LayoutWorld {
public:
    GridLayoutCheck() {
        agentsActive = true;
        settings->setIslandUsesGrid(true);
        settings->setQuickLinks(GridSheetData::sampleLinks(8, GridSheetData::gridSizesPalette()));
        settings->setWaterConsumedML(900);
        settings->setWaterConsumedDate(clock.now());
        defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
    }

    static bool holds(const QQuickItem* item) {
        return typeName(item) == QLatin1String("IslandTileContent");
    }

    QQuickItem* island() { return findItem(islandRoot(), QStringLiteral("island")); }
    QObject* board() {
        for (QQuickItem* item : visualItems(islandRoot())) {
            if (typeName(item) == QLatin1String("IslandGridView"))
                return item->property("board").value<QObject*>();
        }
        return nullptr;
    }
    // The tiles of the page on show.
    QList<QQuickItem*> tiles() {
        QList<QQuickItem*> found;
        for (QQuickItem* item : visualItems(islandRoot())) {
            if (holds(item) && item->isVisible())
                found << item;
        }
        return found;
    }
    void open() {
        notch()->setTab(PanelTab::nook);
        notch()->setHovering(true, Spring::liquid);
    }
};

TEST_F(GridLayoutCheck, EveryWidgetFitsEveryTileSizeInTheIsland) {
    GridPage all;
    for (const GridSheetData::MatrixRow& row : GridSheetData::sizeMatrix()) {
        for (const TileSize size : row.sizes)
            all.append(IslandTile{QUuid::createUuid(), row.widget, size, 0, 0});
    }
    settings->setGridPages(GridLayout::repairPage(all));
    start();
    startAgents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(islandWindow(), 60000));
    open();
    settle(time, islandRoot());
    QObject* grid = board();
    ASSERT_TRUE(grid);
    const int pages = grid->property("pageCount").toInt();
    ASSERT_GT(pages, 1);

    Report report(QStringLiteral("grid"));
    for (const AppLang language : languages()) {
        setLanguage(language);
        for (int page = 0; page < pages; ++page) {
            QMetaObject::invokeMethod(grid, "go", Q_ARG(int, page));
            settle(time, islandRoot());
            const QList<QQuickItem*> shown = tiles();
            ASSERT_FALSE(shown.isEmpty()) << "page " << page;
            // Each tile alone, so a finding names its widget and size; the board once for
            // what lies between the tiles.
            for (QQuickItem* tile : shown) {
                report.add(checkDrawn(Scene{QStringLiteral("grid/") + tileName(tile),
                                            language.rawValue(),
                                            tileSize(tile),
                                            tile,
                                            {},
                                            {}},
                                      *islandWindow()));
            }
        }
    }
    report.finish();
}

TEST_F(GridLayoutCheck, TheSampleBoardsFitInTheIsland) {
    start();
    startAgents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(islandWindow(), 60000));
    QList<GridSheetData::Sample> boards = GridSheetData::gridSamples();
    boards += GridSheetData::islandMatchRows();

    Report report(QStringLiteral("grid-boards"));
    for (const AppLang language : languages()) {
        setLanguage(language);
        for (const GridSheetData::Sample& sample : boards) {
            settings->setGridPages({sample.tiles});
            open();
            settle(time, islandRoot());
            QQuickItem* box = island();
            ASSERT_TRUE(box);
            const QString size =
                QStringLiteral("%1×%2").arg(qRound(box->width())).arg(qRound(box->height()));
            report.add(checkDrawn(Scene{QStringLiteral("grid board/") + sample.caption,
                                        language.rawValue(),
                                        size,
                                        box,
                                        holds,
                                        {}},
                                  *islandWindow()));
        }
    }
    report.finish();
}

TEST_F(GridLayoutCheck, TheSizeMatrixTilesFitAtTheEditorsGeometry) {
    start();
    QmlLoadTest qml;
    auto* sheet = qobject_cast<QQuickItem*>(
        qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Grid/Sheets/GridSizesSheet.qml")),
                   {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                    {"music", QVariant::fromValue<QObject*>(&music)},
                    {"weather", QVariant::fromValue<QObject*>(delegate->weather())},
                    {"model", GridSheetData::sizeMatrixModel()}}));
    ASSERT_TRUE(sheet) << qml.warnings().join('\n').toStdString();
    QQuickWindow window;
    window.setColor(QColor(0x1a, 0x1a, 0x1a));
    window.resize(qCeil(sheet->implicitWidth()), qCeil(sheet->implicitHeight()));
    sheet->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));

    Report report(QStringLiteral("grid-sizes"));
    for (const AppLang language : languages()) {
        setLanguage(language);
        settle(time, sheet);
        for (QQuickItem* item : visualItems(sheet)) {
            if (typeName(item) != QLatin1String("GridTileView"))
                continue;
            report.add(checkDrawn(Scene{QStringLiteral("grid sizes/") + tileName(item),
                                        language.rawValue(),
                                        tileSize(item),
                                        item,
                                        {},
                                        {}},
                                  window));
        }
    }
    report.finish();
    sheet->setParentItem(nullptr);
    // The application's start-up, offscreen, says so when it cannot raise a window.
    for (const QString& warning : qml.takeWarnings()) {
        if (!warning.contains(QLatin1String("does not support raise()")))
            ADD_FAILURE() << "QML warning: " << warning.toStdString();
    }
}

} // namespace
} // namespace nimbrel::test::layout
