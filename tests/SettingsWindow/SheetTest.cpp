// The settings window's tabs drawn on a 2× display (Qt Quick's OpenGL renderer under Xvfb)
// and gathered into one labelled contact sheet, settings-sheet.png, for eyeballing. The
// checks are coarse: every view loads without warnings, each state draws its tab's pane,
// and the tab switcher marks the chosen tab.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "platform/Icons/QmlModules.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/LabelledSheet.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <QDir>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <vector>

namespace nimbrel {
namespace {

// Walks one live settings window through five states in turn, grabs a frame of each and joins the
// frames into the sheet at the end. The states share the window, its model objects and the
// settings, so a state starts from whatever the one before it left behind; each sets its tab first
// and then makes its own finer choice. Each frame serves twice, as a cell of the sheet and as the
// pixels that the checks count. Warnings gather in the fixture for the whole run and are judged
// only after the sheet is written, so a run with warnings still leaves a picture to look at.
const QColor kAccent(0x00, 0x71, 0xe3);

// Each channel may be up to 23 away from the accent, which lets slightly blended pixels count. For
// example (0x10, 0x80, 0xd0) is off by 16, 15 and 19 and passes, while white fails on red alone.
bool nearAccent(QRgb p) {
    return std::abs(qRed(p) - kAccent.red()) < 24 && std::abs(qGreen(p) - kAccent.green()) < 24 &&
           std::abs(qBlue(p) - kAccent.blue()) < 24;
}

// The region is clipped to the image first, because reading a pixel outside a QImage is invalid.
// QRect's bottom and right are inclusive, hence the <= in the loops; a region wholly outside the
// image gives an empty rectangle and a count of 0.
int countWhere(const QImage& image, const QRect& region, const std::function<bool(QRgb)>& test) {
    const QRect area = region.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

using Cell = test::SheetCell;

class SettingsSheetTest : public test::SettingsFixture {
protected:
    SettingsSheetTest() {
        registerQmlModules(engine);
        // Connected before a view is loaded, so that warnings from the very first load are
        // collected too.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
            for (const QQmlError& error : errors)
                engineWarnings.append(error.toString());
        });
    }

    std::unique_ptr<Settings> settings = live();
    WidgetPaneRegistry registry;
    QQmlEngine engine;
    test::LogCapture log{test::QmlLoadTest::defaultCategories()};
    QStringList engineWarnings;
};

TEST_F(SettingsSheetTest, TheThreeTabsAtTwiceTheScale) {
    settings->setLanguage(AppLang::en);
    // A few things switched on so that the lists and miniatures have something to show.
    settings->setCompactSlotRight(CompactSlot::water);
    settings->setWaterWidgetEnabled(true);
    settings->setTickerEnabled(true);
    settings->setNookPerPage(2);
    settings->setCalculatorEnabled(true);
    settings->setWaterConsumedML(750);
    // The date comes from the fixture's clock, not from the machine's.
    settings->setWaterConsumedDate(clock.now());

    // The area is a fixed 960 × 860 rectangle rather than one asked of the display, and the last
    // callback does nothing. The controller is a local of the test, so it is destroyed before the
    // engine, settings and registry it was given.
    SettingsWindowController controller({engine, *settings, registry,
                                         [] { return std::optional<QRect>(QRect(0, 0, 960, 860)); },
                                         [] {
                                         }});
    controller.show();
    QQuickView* window = controller.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    const qreal dpr = window->devicePixelRatio();
    // Only an expectation: the geometry below multiplies by the measured ratio, so at another
    // scale the test fails but still draws its sheet.
    EXPECT_EQ(dpr, 2) << "the sheet is drawn at twice the scale (QT_SCALE_FACTOR=2)";
    QQuickItem* root = window->rootObject();
    ASSERT_TRUE(root);
    auto* tabs = root->findChild<QQuickItem*>(QStringLiteral("tabSwitcher"));
    ASSERT_TRUE(tabs);

    // The tab number is also the number in the segment's object name, which the accent check below
    // relies on.
    const struct {
        const char* name;
        int tab;
        std::function<void(QQuickItem&)> prepare;
    } states[] = {
        {"General", 0,
         [](QQuickItem&) {
         }},
        {"Widgets · On island", 1,
         [](QQuickItem&) {
         }},
        {"Layout · Expanded island", 2,
         [](QQuickItem&) {
         }},
        {"Widgets · Tools", 1,
         [](QQuickItem& r) {
             auto* pane = r.findChild<QQuickItem*>(QStringLiteral("widgetsPane"));
             // The model lives on the same thread, so the call runs at once and the group has
             // changed before the frame is grabbed.
             QMetaObject::invokeMethod(pane->property("model").value<QObject*>(), "selectGroup",
                                       Q_ARG(int, 2));
         }},
        {"Layout · Status corner", 2,
         [](QQuickItem& r) {
             auto* pane = r.findChild<QQuickItem*>(QStringLiteral("layoutPane"));
             pane->property("model").value<QObject*>()->setProperty("section", 1);
         }},
    };
    std::vector<Cell> cells;
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        root->setProperty("tab", state.tab);
        state.prepare(*root);
        // Grabbed after both the tab and the state's own choice are set; the checks below read
        // this same image.
        const QImage frame = test::grabSettled(*window, 400, 30000);
        ASSERT_FALSE(frame.isNull());
        cells.push_back({QString::fromUtf8(state.name), frame});

        // The chosen tab's segment is on the accent colour.
        auto* segment = test::findItem(tabs, QStringLiteral("segment%1").arg(state.tab));
        ASSERT_TRUE(segment);
        // The scene is measured in points and the frame in device pixels, so the rectangle is
        // scaled, then rounded outwards. At a ratio of 2, a left edge of 100.5 and a width of
        // 80.25 become 201 to 361.5, aligned to 201 to 362.
        const QRectF points = segment->mapRectToScene(segment->boundingRect());
        const QRect pixels(QRectF(points.topLeft() * dpr, points.size() * dpr).toAlignedRect());
        // A third is enough, because the title's letters and the rounded corners are not in the
        // accent colour: a segment of 100 × 50 pixels needs more than 1666.
        EXPECT_GT(countWhere(frame, pixels, nearAccent), pixels.width() * pixels.height() / 3);
        // The pane below the tabs draws something besides its background.
        const QRect below(0, int(60 * dpr), frame.width(), frame.height() - int(60 * dpr));
        // The count is absolute, not a share of the frame: at twice the scale 20000 pixels cover
        // 5000 square points.
        EXPECT_GT(test::countDifferingPixels(frame, below, QColor(0xf2, 0xf2, 0xf5), 24), 20000);
    }

    const QImage sheet = test::composeLabelledSheet(cells, 3, dpr);
    const QString path =
        test::artifactPath(QDir::currentPath(), QStringLiteral("settings-sheet.png"));
    QString error;
    ASSERT_TRUE(test::writePng(sheet, path, &error)) << error.toStdString();
    std::cout << "settings sheet: " << path.toStdString() << '\n';
    // Neither list is emptied between states, so a failure here does not say which state caused
    // the warning.
    EXPECT_TRUE(engineWarnings.isEmpty()) << engineWarnings.join('\n').toStdString();
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join('\n').toStdString();
}

} // namespace
} // namespace nimbrel
