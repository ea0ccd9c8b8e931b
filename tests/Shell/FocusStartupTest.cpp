// The application's own start-up wires focus mode: the focus pane on the Widgets page, the
// launcher that the island's focus panel and the pane call, and the room it opens; and the
// island's focus tab shows the real panel, whose expand button reaches that launcher.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Focus/FocusLauncher.h"
#include "app/Focus/FocusModeWindowController.h"
#include "app/Focus/FocusRoomModel.h"
#include "app/Focus/FocusWindow.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Scenes/OwnScenes.h"
#include "app/Scenes/SceneStore.h"
#include "app/Shell/AppDelegate.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "platform/Storage/Config.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/Shell/IslandViewFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QmlLoadTest.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class FocusStartup : public test::SettingsFixture {
protected:
    FocusStartup() {
        settings->setLanguage(AppLang::en);
        // Seen: the first-run welcome, due 1.2 s into the start, would take the island over
        // on a machine busy enough to be slower than that.
        defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
        settings->setEqEnabled(false);
        settings->setWeatherEnabled(false);
    }

    std::unique_ptr<Settings> settings = live();
    test::LogCapture qmlLog{test::QmlLoadTest::defaultCategories()};
};

TEST_F(FocusStartup, ThePaneAndTheLauncherOpenTheOneRoom) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    const auto pane = delegate.widgetPanes()->pane(WidgetKind::focus);
    ASSERT_TRUE(pane);
    EXPECT_TRUE(pane->component.toString().endsWith(QLatin1String("FocusWidgetSettings.qml")));

    ASSERT_TRUE(delegate.focusRoom());
    EXPECT_TRUE(FocusLauncher::shared().available());
    FocusLauncher::shared().open();
    ASSERT_TRUE(delegate.focusRoom()->isOpen());
    FocusWindow* window = delegate.focusRoom()->window();
    EXPECT_TRUE(window->windowStates() & Qt::WindowFullScreen);
    ASSERT_TRUE(window->rootObject());
    EXPECT_TRUE(test::findItem(window->rootObject(), QStringLiteral("card")));
    // The scene library comes with the first opening; with no scene to play, the room opens
    // on it.
    SceneStore* scenes = delegate.focusScenes();
    ASSERT_TRUE(scenes);
    EXPECT_EQ(window->rootObject()->property("store").value<QObject*>(), scenes);
    EXPECT_EQ(window->rootObject()->property("room").value<FocusRoomModel*>()->panel(),
              FocusRoomModel::Panel::scenes);
    EXPECT_TRUE(scenes->fileOf(QStringLiteral("moon-cat"))
                    .endsWith(QLatin1String("/Nimbrel/focus-scenes/vid-moon-cat.mp4")))
        << scenes->fileOf(QStringLiteral("moon-cat")).toStdString();
    if (QString::fromLatin1(Config::kFocusSceneBase).isEmpty())
        EXPECT_TRUE(scenes->addressOf(QStringLiteral("moon-cat")).isEmpty()) << "no host to ask";
    else
        EXPECT_TRUE(
            scenes->addressOf(QStringLiteral("moon-cat"))
                .toString()
                .endsWith(QLatin1String("/releases/download/focus-4k-v1/vid-moon-cat.mp4")));
    delegate.focusRoom()->close();
    EXPECT_FALSE(delegate.focusRoom()->isOpen());

    QStringList focusWarnings = qmlLog.texts();
    focusWarnings.removeIf([](const QString& t) { return !t.contains(u"Focus"); });
    EXPECT_TRUE(focusWarnings.isEmpty()) << focusWarnings.join('\n').toStdString();
    delegate.applicationWillTerminate();
}

// A build without a focus scene host: the room's library plays our own scenes, installed from
// the program through the scene cache, and shows every other scene as its poster, without a
// download or failure mark and without a request.
TEST_F(FocusStartup, WithoutAHostOurScenesPlayAndTheRestArePosters) {
    if (!QString::fromLatin1(Config::kFocusSceneBase).isEmpty())
        GTEST_SKIP() << "this build sets a focus scene host";
    qunsetenv("NIMBREL_SCENE_HOST");
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    FocusLauncher::shared().open();
    SceneStore* scenes = delegate.focusScenes();
    ASSERT_TRUE(scenes);
    SceneCards* cards = scenes->cards();
    for (int row = 0; row < cards->rowCount(); ++row) {
        const QModelIndex at = cards->index(row);
        const QString slug = at.data(SceneCards::SlugRole).toString();
        const bool ours = OwnScenes::isOwn(slug);
        EXPECT_EQ(scenes->sourceOf(slug), ours ? SceneSource::bundled : SceneSource::none)
            << slug.toStdString() << ": ours come with the program";
        EXPECT_FALSE(at.data(SceneCards::ShowsNotReadyRole).toBool()) << slug.toStdString();
        EXPECT_FALSE(at.data(SceneCards::ShowsFailedRole).toBool()) << slug.toStdString();
    }

    scenes->select(QStringLiteral("moon-cat"));
    EXPECT_EQ(scenes->selected(), QStringLiteral("moon-cat")) << "its poster behind the room";
    const QString ours = OwnScenes::all().front().slug;
    scenes->select(ours);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scenes->isDownloaded(ours); }, 60000));
    EXPECT_EQ(scenes->selected(), ours);
    EXPECT_EQ(scenes->selectedUrl(), QUrl::fromLocalFile(scenes->fileOf(ours)));
    EXPECT_TRUE(QFileInfo(scenes->fileOf(ours)).size() > 0);
    EXPECT_TRUE(scenes->failed().isEmpty());
    delegate.focusRoom()->close();
    delegate.applicationWillTerminate();
}

class FocusIslandTab : public test::IslandViewFixture {};

TEST_F(FocusIslandTab, TheExpandButtonCallsTheLauncher) {
    test::QmlLoadTest qml;
    QObject* root = createRoot(qml);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    settings->setFocusToolEnabled(true);
    island().setHovering(true);
    island().setTab(PanelTab::focus);
    QCoreApplication::processEvents();
    ASSERT_EQ(view().pane(), QStringLiteral("focus"));
    int opened = 0;
    FocusLauncher::shared().setOpener([&] { ++opened; });
    QQuickItem* panel =
        test::findItem(qobject_cast<QQuickItem*>(root), QStringLiteral("focusPanel"));
    ASSERT_TRUE(panel);
    QQuickItem* expand = test::findItem(panel, QStringLiteral("expand"));
    ASSERT_TRUE(expand);
    QMetaObject::invokeMethod(expand, "clicked");
    EXPECT_EQ(opened, 1);
    FocusLauncher::shared().setOpener({});
}

} // namespace
} // namespace nimbrel
