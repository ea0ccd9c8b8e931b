// The application's own start-up registers the clock, weather, file tray and clipboard
// panes with the Widgets page, and the settings window it makes builds each of them.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Shell/FirstFrame.h"
#include "tests/support/StartupFixture.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using TrayWeatherStartup = test::StartupFixture;

TEST_F(TrayWeatherStartup, TheSettingsWindowBuildsThePanesRegisteredAtStartUp) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.widgetPanes());
    ASSERT_TRUE(delegate.settingsWindow());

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

        QQuickItem* loader = openWidgetPane(delegate, row.kind);
        ASSERT_TRUE(loader);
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

TEST_F(TrayWeatherStartup, ACityTypedInTheWeatherPaneIsLookedUpByTheWeatherService) {
    settings->setWeatherEnabled(true);
    server.route("GET", "/v1/search", test::HttpFixtureRoute::withStatus(404));
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    // As a user does, typing once the island is on screen: the weather starts with its first
    // frame, and a city typed before that would be the start's own first request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.firstFrame()->isOpen(); }, 60000));
    QQuickItem* loader = openWidgetPane(delegate, WidgetKind::weather);
    ASSERT_TRUE(loader);
    auto* pane = loader->property("item").value<QQuickItem*>();
    ASSERT_TRUE(pane);
    QQuickItem* field = test::findItem(pane, QStringLiteral("cityField"));
    ASSERT_TRUE(field);
    QQuickWindow* window = field->window();
    // Keys reach the field only once its window is on screen and holds the keyboard, which
    // takes a while on a loaded machine.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 20000));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 20000));
    field->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 60000));
    for (char key : {'h', 'u', 'e'})
        QTest::keyClick(window, key);
    EXPECT_EQ(settings->weatherCity(), QStringLiteral("hue"));

    // The service waits for a pause in the typing, then asks the geocoding service once for
    // the whole name.
    auto geocoded = [this] {
        QStringList names;
        for (const test::HttpFixtureRequest& request : server.requests())
            if (request.path() == "/v1/search")
                names << request.queryValue(QStringLiteral("name")).value_or(QString());
        return names;
    };
    // Generous: on a loaded machine the start-up, the pause and the loopback reply take a while.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !geocoded().isEmpty(); }, 60000));
    EXPECT_EQ(geocoded(), QStringList{QStringLiteral("hue")});
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
