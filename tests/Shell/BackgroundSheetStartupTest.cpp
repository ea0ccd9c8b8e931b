// The background sheet as the application builds it: the General tab's background row of
// the settings window that start-up makes opens the sheet on the live settings and the
// application's scene store, and a swatch chosen there changes the island's background and
// the options shown.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/State/ScreenNotch.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Scenes/BackgroundChooser.h"
#include "app/Scenes/IslandScene.h"
#include "app/Scenes/OwnScenes.h"
#include "app/Scenes/ScenePoster.h"
#include "app/Scenes/SceneStore.h"
#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/NotchWindow.h"
#include "platform/Storage/Config.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OwnTip.h"
#include "tests/support/QmlLoadTest.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

class BackgroundSheetStartup : public test::SettingsFixture {
protected:
    BackgroundSheetStartup() {
        settings->setLanguage(AppLang::en);
        // Seen: the first-run welcome, due 1.2 s into the start, would take the island over
        // on a machine busy enough to be slower than that.
        defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
        settings->setEqEnabled(false);
        settings->setIslandBackground(IslandBackground::neon);
        // The weather runs (its background is chosen here), asking only the loopback.
        qputenv("NIMBREL_WEATHER_LOOPBACK_PORT", "9");
    }
    ~BackgroundSheetStartup() override { qunsetenv("NIMBREL_WEATHER_LOOPBACK_PORT"); }

    static void click(QQuickItem* item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
    }

    std::unique_ptr<Settings> settings = live();
    test::LogCapture qmlLog{test::QmlLoadTest::defaultCategories()};
};

TEST_F(BackgroundSheetStartup, TheGeneralTabOpensTheSheetOnTheLiveSettings) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.settingsWindow());
    delegate.settingsWindow()->show();
    QQuickView* window = delegate.settingsWindow()->window();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window, 60000));
    window->rootObject()->setProperty("tab", 0);

    QQuickItem* row = test::findItem(window->contentItem(), QStringLiteral("backgroundRow"));
    ASSERT_TRUE(row);
    // Scroll the General form until the row is in the window.
    for (QQuickItem* up = row->parentItem(); up; up = up->parentItem()) {
        if (up->property("contentY").isValid()) {
            const QPointF inForm =
                row->mapToItem(up->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
            up->setProperty("contentY", std::max(0.0, inForm.y() - 100));
            break;
        }
    }
    auto* sheet = window->rootObject()->findChild<QObject*>(QStringLiteral("backgroundSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->property("visible").toBool());
    click(row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, 60000));

    auto* chooser = sheet->property("chooser").value<QObject*>();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->property("settings").value<QObject*>(), settings.get());
    EXPECT_EQ(chooser->property("store").value<QObject*>(),
              static_cast<QObject*>(delegate.scenes()));

    QQuickItem* content = sheet->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content);
    QQuickItem* expanded = test::findItem(content, QStringLiteral("expandedFace"));
    ASSERT_TRUE(expanded);
    EXPECT_EQ(expanded->property("bg").toInt(), int(IslandBackground::neon));
    QQuickItem* colorCard = test::findItem(content, QStringLiteral("colorCard"));
    QQuickItem* weatherCard = test::findItem(content, QStringLiteral("weatherCard"));
    ASSERT_TRUE(colorCard && weatherCard);
    EXPECT_TRUE(colorCard->isVisible());
    EXPECT_FALSE(weatherCard->isVisible());

    // The weather swatch: the island's background, the neon it replaced remembered, and
    // the weather's own options.
    QQuickItem* swatch =
        test::findItem(content, QStringLiteral("swatch%1").arg(int(IslandBackground::weather)));
    ASSERT_TRUE(swatch);
    click(swatch);
    EXPECT_EQ(settings->islandBackground(), IslandBackground::weather);
    EXPECT_EQ(settings->weatherBgPrev(), IslandBackground::neon);
    EXPECT_EQ(expanded->property("bg").toInt(), int(IslandBackground::weather));
    EXPECT_EQ(expanded->property("weatherCode").toInt(), 61) << "the preview rains";
    EXPECT_FALSE(colorCard->isVisible());
    EXPECT_TRUE(weatherCard->isVisible());

    // The sheet's help texts: a swatch's blurb and a rain character's name.
    test::expectOwnTip(swatch);
    QQuickItem* character = test::findItem(content, QStringLiteral("rain0"));
    ASSERT_TRUE(character && character->isVisible());
    // Scrolled into the sheet's view first.
    for (QQuickItem* up = character->parentItem(); up; up = up->parentItem()) {
        if (up->property("contentY").isValid()) {
            const QPointF inSheet =
                character->mapToItem(up->property("contentItem").value<QQuickItem*>(), {0, 0});
            up->setProperty("contentY", std::max(0.0, inSheet.y() - 100));
            break;
        }
    }
    test::expectOwnTip(character);

    QQuickItem* done = test::findItem(content, QStringLiteral("done"));
    ASSERT_TRUE(done);
    click(done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }, 60000));

    QStringList warnings = qmlLog.texts();
    warnings.removeIf([](const QString& t) {
        return !t.contains(u"BackgroundSheet") && !t.contains(u"IslandFace") &&
               !t.contains(u"GeneralSettingsView");
    });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    delegate.applicationWillTerminate();
}

// Offscreen is Qt Quick's software renderer, which draws no layer mask: the island that
// start-up makes still shows the video background's poster (the scene is not on disk),
// painted inside the island's outline.
TEST_F(BackgroundSheetStartup, TheVideoBackgroundShowsItsPosterUnderTheSoftwareRenderer) {
    qputenv("NIMBREL_SCENE_HOST", "http://127.0.0.1:9/");
    defaults.setValue(QString::fromLatin1(IslandScenes::kSelectionKey), QStringLiteral("moon"));
    settings->setIslandBackground(IslandBackground::video);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_FALSE(delegate.notch()->notches().empty());
    auto* notch = dynamic_cast<NotchWindow*>(delegate.notch()->notches().front()->window());
    ASSERT_TRUE(notch);
    QQuickWindow* window = notch->quickWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 60000));
    ASSERT_EQ(window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);

    QQuickItem* poster = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            poster = test::findItem(window->contentItem(), QStringLiteral("poster"));
            return poster && poster->isVisible() && poster->width() > 0;
        },
        60000));
    EXPECT_TRUE(poster->property("outline").toBool()) << "clipped by painting, not by a mask";
    EXPECT_EQ(poster->property("slug").toString(), QStringLiteral("moon"));

    // Judged once it has come to rest (it fades in over the island's own black, and the
    // island may still be taking its size), against the poster drawn at its size then.
    QImage grab;
    auto at = [&](QPointF local) {
        const qreal dpr = grab.width() / window->width();
        const QPointF p = poster->mapToScene(local) * dpr;
        return grab.pixelColor(p.toPoint());
    };
    QPointF middle;
    int expectedBlue = 0;
    auto veiled = [&] {
        grab = window->grabWindow();
        const QImage drawn = ScenePoster::render(QStringLiteral("moon"), poster->size().toSize());
        expectedBlue =
            qRound(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2).blue() * 0.72);
        middle = QPointF(poster->width() / 2, poster->height() / 2);
        return std::abs(at(middle).blue() - expectedBlue) <= 6;
    };
    EXPECT_TRUE(QTest::qWaitFor(veiled, 60000))
        << "the veiled poster at the centre: " << at(middle).name().toStdString() << ", blue "
        << expectedBlue << " expected; poster " << poster->width() << "x" << poster->height();
    const QColor centre = at(middle);
    EXPECT_GT(centre.blue() - centre.red(), 8) << "the night poster's blue";
    // The lower corners are cut away: no poster's blue there.
    for (const QPointF corner :
         {QPointF(1, poster->height() - 1), QPointF(poster->width() - 1, poster->height() - 1)}) {
        const QColor seen = at(corner);
        EXPECT_LE(std::abs(seen.blue() - seen.red()), 3) << seen.name().toStdString();
    }
    qunsetenv("NIMBREL_SCENE_HOST");
    delegate.applicationWillTerminate();
}

// The General tab's two previews draw the video background as the island does: the chosen
// scene's poster inside each mock island (here under the software renderer, painted).
TEST_F(BackgroundSheetStartup, TheGeneralPreviewsShowTheScenesPoster) {
    qputenv("NIMBREL_SCENE_HOST", "http://127.0.0.1:9/");
    defaults.setValue(QString::fromLatin1(IslandScenes::kSelectionKey), QStringLiteral("moon"));
    settings->setIslandBackground(IslandBackground::video);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    delegate.settingsWindow()->show();
    QQuickView* window = delegate.settingsWindow()->window();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window, 60000));
    window->rootObject()->setProperty("tab", 0);
    const QImage drawnMoon = ScenePoster::render(QStringLiteral("moon"), QSize(200, 60));
    const QColor moonBlue = drawnMoon.pixelColor(100, 30);
    for (const char* name : {"collapsedMock", "expandedMock"}) {
        SCOPED_TRACE(name);
        QQuickItem* mock = test::findItem(window->contentItem(), QString::fromLatin1(name));
        ASSERT_TRUE(mock);
        QQuickItem* poster = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                poster = test::findItem(mock, QStringLiteral("poster"));
                return poster && poster->isVisible() && poster->width() > 0;
            },
            60000))
            << "no poster in the mock island";
        EXPECT_EQ(poster->property("slug").toString(), QStringLiteral("moon"));
        const QImage grab = window->grabWindow();
        const qreal dpr = grab.width() / qreal(window->width());
        const QColor centre = grab.pixelColor(
            (poster->mapToScene(QPointF(poster->width() / 2, poster->height() / 2)) * dpr)
                .toPoint());
        EXPECT_GT(centre.blue() - centre.red(), 8)
            << "the night poster's blue, not a plain dark island: " << centre.name().toStdString()
            << " (the poster: " << moonBlue.name().toStdString() << ")";
    }
    qunsetenv("NIMBREL_SCENE_HOST");
    delegate.applicationWillTerminate();
}

// A build without an island scene host: the video background starts on our first scene and
// plays it, installed from the program through the scene cache; the sheet's cells show every
// other scene as its poster, with no download or failure mark, and nothing is requested.
TEST_F(BackgroundSheetStartup, WithoutAHostOurScenesPlayAndTheRestArePosters) {
    if (!QString::fromLatin1(Config::kIslandSceneBase).isEmpty())
        GTEST_SKIP() << "this build sets an island scene host";
    qunsetenv("NIMBREL_SCENE_HOST");
    settings->setIslandBackground(IslandBackground::video);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    SceneStore* scenes = delegate.scenes();
    ASSERT_TRUE(scenes);
    const QString first = OwnScenes::all().front().slug;
    EXPECT_EQ(scenes->selected(), first);
    // The island's video background asks for it as it shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scenes->isDownloaded(first); }, 60000));
    EXPECT_EQ(scenes->selectedUrl(), QUrl::fromLocalFile(scenes->fileOf(first)));
    EXPECT_TRUE(scenes->showsVideo());

    // Every scene of ours comes with the program, small enough to carry.
    qint64 total = 0;
    for (const OwnScene& own : OwnScenes::all()) {
        ASSERT_EQ(scenes->sourceOf(own.slug), SceneSource::bundled) << own.slug.toStdString();
        const QFileInfo clip(OwnScenes::bundledClips().value(own.slug));
        EXPECT_GT(clip.size(), 10 * 1024) << own.slug.toStdString();
        EXPECT_LE(clip.size(), 400 * 1024) << own.slug.toStdString();
        total += clip.size();
    }
    EXPECT_LE(total, 2 * 1024 * 1024);

    BackgroundChooser chooser;
    chooser.setSettings(settings.get());
    chooser.setStore(scenes);
    for (const QVariant& v : chooser.scenes()) {
        const QVariantMap cell = v.toMap();
        const std::string slug = cell.value("slug").toString().toStdString();
        EXPECT_FALSE(cell.value("offersDownload").toBool()) << slug;
        EXPECT_FALSE(cell.value("failed").toBool()) << slug;
        EXPECT_FALSE(cell.value("downloading").toBool()) << slug;
    }
    chooser.selectScene(QStringLiteral("moon"));
    EXPECT_EQ(scenes->selected(), QStringLiteral("moon"));
    EXPECT_TRUE(scenes->showsPoster());
    EXPECT_FALSE(scenes->isDownloading(QStringLiteral("moon"))) << "nothing to fetch";
    EXPECT_TRUE(scenes->failed().isEmpty());
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
