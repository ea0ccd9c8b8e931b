// The application's own start-up registers the clock, weather, file tray and clipboard
// panes with the Widgets page, and the settings window it makes builds each of them.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/Shell/AppDelegate.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class TrayWeatherStartup : public test::SettingsFixture {
protected:
    TrayWeatherStartup() {
        // Nothing leaves the machine: every weather service at a closed loopback port.
        qputenv("NIMBREL_WEATHER_LOOPBACK_PORT", "9");
        settings->setLanguage(AppLang::en);
        settings->setEqEnabled(false);
    }
    ~TrayWeatherStartup() override { qunsetenv("NIMBREL_WEATHER_LOOPBACK_PORT"); }

    std::unique_ptr<Settings> settings = live();
    test::LogCapture qmlLog{test::QmlLoadTest::defaultCategories()};
};

TEST_F(TrayWeatherStartup, TheSettingsWindowBuildsThePanesRegisteredAtStartUp) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.widgetPanes());
    ASSERT_TRUE(delegate.settingsWindow());

    delegate.settingsWindow()->show();
    QQuickView* window = delegate.settingsWindow()->window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->rootObject()->setProperty("tab", 1);
    auto* widgets = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("widgetsPane"));
    ASSERT_TRUE(widgets);
    QObject* page = widgets->property("model").value<QObject*>();
    auto* loader = test::findItem(widgets, QStringLiteral("widgetPane"));
    ASSERT_TRUE(page && loader);

    const struct {
        WidgetKind kind;
        const char* file;
    } rows[] = {
        {WidgetKind::clock, "ClockWidgetSettings.qml"},
        {WidgetKind::weather, "WeatherWidgetSettings.qml"},
        {WidgetKind::fileTray, "FileTrayWidgetSettings.qml"},
        {WidgetKind::clipboard, "ClipboardWidgetSettings.qml"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const auto registered = delegate.widgetPanes()->pane(row.kind);
        ASSERT_TRUE(registered);
        EXPECT_TRUE(registered->component.toString().endsWith(QLatin1String(row.file)));

        for (int group = 0; group < 3; ++group) {
            QMetaObject::invokeMethod(page, "selectGroup", Q_ARG(int, group));
            QMetaObject::invokeMethod(page, "select", Q_ARG(int, int(row.kind)));
            if (page->property("selected").toInt() == int(row.kind))
                break;
        }
        ASSERT_EQ(page->property("selected").toInt(), int(row.kind));
        EXPECT_EQ(loader->property("source").toUrl(), registered->component);
        auto* pane = loader->property("item").value<QQuickItem*>();
        ASSERT_TRUE(pane) << qmlLog.texts().join('\n').toStdString();
        EXPECT_EQ(pane->property("settings").value<QObject*>(), settings.get());
    }
    QStringList paneWarnings = qmlLog.texts();
    paneWarnings.removeIf([](const QString& t) { return !t.contains(u"WidgetSettings.qml"); });
    EXPECT_TRUE(paneWarnings.isEmpty()) << paneWarnings.join('\n').toStdString();
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
