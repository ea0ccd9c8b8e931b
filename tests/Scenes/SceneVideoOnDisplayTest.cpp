// The video background for real, on the X display: a scene chosen before it is on disk
// shows its poster, is fetched from the loopback fixture (a small generated clip) and then
// plays: two pictures taken a moment apart differ inside the island; and a clip that comes
// with the program plays without a host. Built twice: drawn with OpenGL, and with Qt Quick's
// software renderer, where the video is painted.
#include "IslandQmlPlugins.h"
#include "app/Music/Visuals/VideoBackground.h"
#include "app/Scenes/IslandScene.h"
#include "app/Scenes/OwnScenes.h"
#include "app/Scenes/SceneStore.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Storage/UserDefaults.h"
#include "tests/support/HttpFixtureServer.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace nimbrel {
namespace {

constexpr auto kScene = R"(
import QtQuick
import Nimbrel.Scenes

Rectangle {
    width: 320
    height: 180
    color: "magenta"
    property alias background: background
    IslandSceneBG {
        id: background
        anchors.fill: parent
        playing: true
    }
}
)";

// The scene above over an island scene store, in a 320 × 180 window on the display.
struct SceneWindow {
    // Loads the scene over `store` and shows it; false, with `error` saying why, when it
    // does not load or its window is never exposed.
    bool show(SceneStore& store) {
        registerQmlModules(engine);
        component.setData(kScene, QUrl(QStringLiteral("qrc:/scene-video-test.qml")));
        root.reset(component.create());
        item = qobject_cast<QQuickItem*>(root.get());
        if (!item) {
            error = component.errorString();
            return false;
        }
        item->property("background")
            .value<QObject*>()
            ->setProperty("store", QVariant::fromValue<QObject*>(&store));
        item->setParentItem(window.contentItem());
        window.resize(320, 180);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window, 60000)) {
            error = QStringLiteral("the window was never exposed");
            return false;
        }
        return true;
    }

    QQmlEngine engine;
    QQmlComponent component{&engine};
    std::unique_ptr<QObject> root;
    QQuickItem* item = nullptr;
    QQuickWindow window;
    QString error;
};

// How much two pictures of the same size differ: the number of pixels whose colour moved
// by more than a few levels.
int changedPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return a.width() * a.height();
    int changed = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                24)
                ++changed;
        }
    return changed;
}

#ifndef NIMBREL_SCENE_VIDEO_SUITE
#define NIMBREL_SCENE_VIDEO_SUITE SceneVideoOnDisplay
#endif

TEST(NIMBREL_SCENE_VIDEO_SUITE, PosterFirstThenTheDownloadedClipPlays) {
    QFile clip(QStringLiteral(NIMBREL_SCENE_CLIP));
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly)) << NIMBREL_SCENE_CLIP;
    test::HttpFixtureServer server;
    test::HttpFixtureRoute answer = test::HttpFixtureRoute::ok(clip.readAll(), "video/quicktime");
    // Slow enough that the poster is on screen while the clip arrives.
    answer.chunkSize = 16 * 1024;
    answer.chunkInterval = std::chrono::milliseconds(40);
    server.route("GET", "/scenes/island-v1/vid-moon.mov", answer);

    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    HttpClient http;
    SceneStore::Options options;
    options.folder = dir.path();
    options.base = server.url(QStringLiteral("/scenes/"));
    options.maxBytes = 8 * 1024 * 1024;
    options.timeout = std::chrono::milliseconds(20000);
    SceneStore store(IslandScenes::library(), http, defaults, options);

    SceneWindow scene;
    ASSERT_TRUE(scene.show(store)) << scene.error.toStdString();
    QQuickWindow& window = scene.window;
    const bool software = qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software");
    ASSERT_EQ(window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software, software)
        << "drawn by the renderer this build is for";

    store.select(QStringLiteral("moon"));
    ASSERT_TRUE(store.isDownloading(QStringLiteral("moon")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.showsPoster(); }, 60000));
    const QImage poster = window.grabWindow();
    // The poster (ours, drawn), under the veil: neither the magenta behind nor black.
    const QColor centre = poster.pixelColor(poster.width() / 2, poster.height() / 2);
    EXPECT_FALSE(centre.red() > 150 && centre.blue() > 150 && centre.green() < 60)
        << "nothing covers the window: " << centre.name().toStdString();
    EXPECT_GT(centre.red() + centre.green() + centre.blue(), 15) << "the poster is black";

    ASSERT_TRUE(QTest::qWaitFor([&] { return store.isDownloaded(QStringLiteral("moon")); }, 60000));
    EXPECT_EQ(store.selected(), QStringLiteral("moon"));
    ASSERT_TRUE(store.showsVideo());

    // The clip counts frames and moves its pattern: pictures a moment apart must differ
    // once the video is on screen, several times over.
    int moving = 0;
    QImage previous = window.grabWindow();
    for (int i = 0; i < 40 && moving < 3; ++i) {
        QTest::qWait(150);
        const QImage next = window.grabWindow();
        if (changedPixels(previous, next) > 200)
            ++moving;
        previous = next;
    }
    EXPECT_GE(moving, 3) << "the video does not move on screen";
    EXPECT_FALSE(store.isFailed(QStringLiteral("moon")));
    const QString path = QStringLiteral(NIMBREL_TEST_OUTPUT_DIR "/") +
                         QLatin1String(QT_STRINGIFY(NIMBREL_SCENE_VIDEO_SUITE)) +
                         QStringLiteral("-playing.png");
    previous.save(path);
}

// Without a scene host the background starts on the first of our own scenes: its clip comes
// with the program, is installed through the scene cache as the background shows, and plays
// (the video's first frame is on screen, with no failure).
TEST(NIMBREL_SCENE_VIDEO_SUITE, OurOwnSceneInstallsAndPlaysWithoutAHost) {
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    HttpClient http;
    SceneStore::Options options;
    options.folder = dir.path();
    options.maxBytes = 8 * 1024 * 1024;
    options.bundled = OwnScenes::bundledClips();
    SceneStore store(IslandScenes::library(), http, defaults, options);
    ASSERT_TRUE(OwnScenes::isOwn(store.selected())) << store.selected().toStdString();

    SceneWindow scene;
    ASSERT_TRUE(scene.show(store)) << scene.error.toStdString();

    ASSERT_TRUE(QTest::qWaitFor([&] { return store.showsVideo(); }, 60000))
        << "installed as it shows";
    VideoBackground* video = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            video = scene.item->findChild<VideoBackground*>();
            return video && video->state() == VideoBackground::State::Shown;
        },
        60000))
        << "the clip's first frame never showed";
    EXPECT_FALSE(store.isFailed(store.selected()));
    EXPECT_TRUE(store.showsVideo()) << "the player did not refuse the file";
}

} // namespace
} // namespace nimbrel
