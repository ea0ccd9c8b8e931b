// The nook's tile grid through the layout check in every language: every widget at every
// size it allows, in the island's grid as the application draws it, the sample boards of
// the grid developer switches in the island, and the sheets of "--grid-sheet",
// "--island-match" and "--grid-sizes" as those switches draw them. The quick links are the
// full list the sheets can hold, so every links tile pages, most of them many times.
#include "app/Drawing/IslandSprings.h"
#include "app/Grid/Sheets/GridSheetData.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Settings/Values/GridPage.h"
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
    // More than any sample asks for: the sample links stop at their last symbol.
    static constexpr int kAllLinks = 40;

    GridLayoutCheck() {
        agentsActive = true;
        settings->setIslandUsesGrid(true);
        settings->setQuickLinks(
            GridSheetData::sampleLinks(kAllLinks, GridSheetData::gridSheetPalette()));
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
    // Draws a developer sheet with its model, in each language anew, and checks every tile
    // of the given type in it twice: in its first frame, which is what the developer switch
    // writes, and at rest.
    void checkSheet(const char* file, QObject* musicShown, const QVariantList& model,
                    const QString& family, const QString& tileType) {
        Report report(family);
        for (const AppLang language : languages()) {
            setLanguage(language);
            QmlLoadTest qml;
            auto* sheet = qobject_cast<QQuickItem*>(
                qml.create(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Grid/Sheets/%1.qml")
                                    .arg(QLatin1String(file))),
                           {{"settings", QVariant::fromValue<QObject*>(settings.get())},
                            {"music", QVariant::fromValue<QObject*>(musicShown)},
                            {"weather", QVariant::fromValue<QObject*>(delegate->weather())},
                            {"model", model}}));
            ASSERT_TRUE(sheet) << qml.warnings().join('\n').toStdString();
            QQuickWindow window;
            window.setColor(QColor(0x1a, 0x1a, 0x1a));
            window.resize(qCeil(sheet->implicitWidth()), qCeil(sheet->implicitHeight()));
            sheet->setParentItem(window.contentItem());
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
            for (const bool atRest : {false, true}) {
                if (atRest)
                    settle(time, sheet);
                bool any = false;
                for (QQuickItem* item : visualItems(sheet)) {
                    // A delegate that adds properties is a type of its own:
                    // "Name_QMLTYPE_4_QML_5".
                    const QString type = typeName(item);
                    if (type != tileType && !type.startsWith(tileType + QLatin1String("_QML")))
                        continue;
                    any = true;
                    report.add(
                        checkDrawn(Scene{family + QLatin1Char('/') + tileName(item),
                                         language.rawValue(),
                                         tileSize(item) +
                                             (atRest ? QString() : QStringLiteral(" first frame")),
                                         item,
                                         {},
                                         {}},
                                   window));
                }
                ASSERT_TRUE(any) << "the sheet shows its tiles";
            }
            sheet->setParentItem(nullptr);
            // The application's start-up, offscreen, says so when it cannot raise a window.
            for (const QString& warning : qml.takeWarnings()) {
                if (!warning.contains(QLatin1String("does not support raise()")))
                    ADD_FAILURE() << "QML warning: " << warning.toStdString();
            }
        }
        report.finish();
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
    checkSheet("GridSizesSheet", &music, GridSheetData::sizeMatrixModel(),
               QStringLiteral("grid sizes"), QStringLiteral("GridTileView"));
}

// "--grid-sheet": the sample boards at the editor's cell geometry.
TEST_F(GridLayoutCheck, TheGridSheetBoardsFitAtTheEditorsGeometry) {
    start();
    checkSheet("GridContactSheet", &music, GridSheetData::gridSheetModel(),
               QStringLiteral("grid sheet"), QStringLiteral("GridTileView"));
}

// "--island-match": the boards as the island lays them out, with the sheet's short sample
// track, whose names leave the most room beside the artwork.
TEST_F(GridLayoutCheck, TheIslandMatchBoardsFit) {
    start();
    SampleMusic shortNames(QStringLiteral("PianoDeux"), QStringLiteral("Brave Browser"),
                           DemoArt::cover(), DemoArt::coverColor());
    checkSheet("IslandMatchSheet", &shortNames, GridSheetData::islandMatchModel(*settings, 200),
               QStringLiteral("island match"), QStringLiteral("IslandTileContent"));
}

} // namespace
} // namespace nimbrel::test::layout
