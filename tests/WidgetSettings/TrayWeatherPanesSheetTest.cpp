// The clock, weather, file tray and clipboard panes as the Widgets page shows them, drawn
// on a 2× display (Qt Quick's OpenGL renderer under Xvfb) into one contact sheet,
// tray-weather-panes-sheet.png, for eyeballing. The checks are coarse: the page builds each pane
// without warnings and the pane draws its preview and its form.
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

#include <iostream>
#include <vector>

namespace nimbrel {
namespace {

using Cell = test::SheetCell;

// Carries one real settings window through all four panes. The constructor fills the registry, so
// the panes are known before the test makes its controller. Members are destroyed in reverse
// order, so the engine goes before the registry and the settings that its QML may still refer to.
class TrayWeatherPanesSheet : public test::SettingsFixture {
protected:
    TrayWeatherPanesSheet() {
        registerQmlModules(engine);
        // Warnings are gathered as they come instead of failing on the spot, so the run goes on
        // and the last checks print them together.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
            for (const QQmlError& error : errors)
                engineWarnings.append(error.toString());
        });
        const struct {
            WidgetKind kind;
            const char* url;
        } panes[] = {
            {WidgetKind::clock, "qrc:/qt/qml/Nimbrel/Weather/ClockWidgetSettings.qml"},
            {WidgetKind::weather, "qrc:/qt/qml/Nimbrel/Weather/WeatherWidgetSettings.qml"},
            {WidgetKind::fileTray, "qrc:/qt/qml/Nimbrel/FileTray/FileTrayWidgetSettings.qml"},
            {WidgetKind::clipboard, "qrc:/qt/qml/Nimbrel/FileTray/ClipboardWidgetSettings.qml"},
        };
        // The second field is the callable that would supply further pane properties. It stays
        // empty because these panes need nothing beyond what the page hands to each one.
        for (const auto& p : panes)
            registry.registerPane(p.kind, {QUrl(QString::fromLatin1(p.url)), {}});
    }

    std::unique_ptr<Settings> settings = live();
    WidgetPaneRegistry registry;
    QQmlEngine engine;
    // Constructed before the constructor body runs, so messages logged while the QML modules are
    // registered count as well.
    test::LogCapture log{test::QmlLoadTest::defaultCategories()};
    QStringList engineWarnings;
};

TEST_F(TrayWeatherPanesSheet, TheFourPanesAtTwiceTheScale) {
    // All settings are written before the controller exists, so the panes are first built in this
    // state rather than switched into it.
    settings->setLanguage(AppLang::en);
    // Sky and sample values in the weather preview; the clock in a fixed state.
    settings->setWeatherThemeBackground(true);
    settings->setWeatherShowWind(true);
    settings->setClockColorCustom(true);
    settings->setClockColor(QColor(0xff, 0xc8, 0x57));
    settings->setClipboardEnabled(true);

    // A local of the test, so it is gone before the fixture's engine, settings and registry, which
    // it is handed here.
    SettingsWindowController controller({engine, *settings, registry,
                                         [] { return std::optional<QRect>(QRect(0, 0, 960, 860)); },
                                         [] {
                                         }});
    controller.show();
    QQuickView* window = controller.window();
    ASSERT_TRUE(window);
    // A window that is not exposed does not render, and the grabs below would have nothing to
    // show.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    const qreal dpr = window->devicePixelRatio();
    // Only an expectation: the arithmetic below uses the ratio that was read, so the sheet still
    // comes out at another scale.
    EXPECT_EQ(dpr, 2) << "the sheet is drawn at twice the scale (QT_SCALE_FACTOR=2)";
    QQuickItem* root = window->rootObject();
    ASSERT_TRUE(root);
    root->setProperty("tab", 1);
    auto* widgets = root->findChild<QQuickItem*>(QStringLiteral("widgetsPane"));
    ASSERT_TRUE(widgets);
    // The model is handled as a plain QObject, so its methods are invoked by name and its state is
    // read through properties.
    QObject* page = widgets->property("model").value<QObject*>();
    ASSERT_TRUE(page);

    const struct {
        const char* name;
        WidgetKind kind;
    } states[] = {
        {"Clock", WidgetKind::clock},
        {"Weather", WidgetKind::weather},
        {"File tray", WidgetKind::fileTray},
        {"Clipboard", WidgetKind::clipboard},
    };
    std::vector<Cell> cells;
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        // Each kind is found in whichever group lists it.
        for (int group = 0; group < 3; ++group) {
            // The group is switched first and the kind tried after it. The result of neither call
            // is looked at; reading "selected" back is what ends the loop.
            QMetaObject::invokeMethod(page, "selectGroup", Q_ARG(int, group));
            QMetaObject::invokeMethod(page, "select", Q_ARG(int, int(state.kind)));
            if (page->property("selected").toInt() == int(state.kind))
                break;
        }
        ASSERT_EQ(page->property("selected").toInt(), int(state.kind));
        auto* loader = test::findItem(widgets, QStringLiteral("widgetPane"));
        ASSERT_TRUE(loader);
        // Fetched anew for each state, because selecting another kind replaces the loaded item.
        auto* pane = loader->property("item").value<QQuickItem*>();
        ASSERT_TRUE(pane) << "the page built the pane";
        // Reading a property that an object lacks gives an invalid QVariant, which is how the two
        // are told apart.
        EXPECT_TRUE(pane->property("model").isValid()) << "a pane of ours, not the placeholder";

        // One grab serves both the sheet and the pixel counts, so the counts speak of exactly the
        // picture that is saved.
        const QImage frame = test::grabSettled(*window, 400, 4000);
        ASSERT_FALSE(frame.isNull());
        cells.push_back({QString::fromUtf8(state.name), frame});
        // The preview box (black) and the form below it both draw.
        const QRectF area = pane->mapRectToScene(pane->boundingRect());
        // Scene coordinates are logical while the frame is in device pixels. At a ratio of 2, a
        // pane at (200, 50) sized 620×700 becomes (400, 100) sized 1240×1400; toAlignedRect rounds
        // outwards.
        const QRect pixels(QRectF(area.topLeft() * dpr, area.size() * dpr).toAlignedRect());
        // The top band is 190 logical units high and the lower one starts at 200. At a ratio of 2
        // that is rows 0 to 379 and from 400 on, with the 20 rows between them left out of both
        // counts.
        const QRect top(pixels.left(), pixels.top(), pixels.width(), int(190 * dpr));
        const QRect below(pixels.left(), pixels.top() + int(200 * dpr), pixels.width(),
                          pixels.height() - int(200 * dpr));
        // An area left in the plain colour would count next to nothing. For a pane 620 units wide
        // the band holds 1240 × 380 = 471200 pixels, so 20000 asks for about 4% of it.
        EXPECT_GT(test::countDifferingPixels(frame, top, QColor(0xe8, 0xe8, 0xed), 24), 20000);
        EXPECT_GT(test::countDifferingPixels(frame, below, QColor(0xf2, 0xf2, 0xf5), 24), 20000);
    }

    const QImage sheet = test::composeLabelledSheet(cells, 2, dpr);
    const QString path =
        test::artifactPath(QDir::currentPath(), QStringLiteral("tray-weather-panes-sheet.png"));
    QString error;
    // Written before the warnings are checked, so a run that fails only on those still leaves a
    // sheet to look at.
    ASSERT_TRUE(test::writePng(sheet, path, &error)) << error.toStdString();
    std::cout << "tray and weather panes sheet: " << path.toStdString() << '\n';
    EXPECT_TRUE(engineWarnings.isEmpty()) << engineWarnings.join('\n').toStdString();
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join('\n').toStdString();
}

} // namespace
} // namespace nimbrel
