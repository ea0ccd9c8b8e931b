// The video background under the software renderer (offscreen is one), where a layer mask
// draws nothing: the island's background and the settings' face still show the scene's
// poster under its veil, inside the island outline and nowhere past it.
#include "app/Scenes/IslandScene.h"
#include "app/Scenes/ScenePoster.h"
#include "app/Scenes/SceneStore.h"
#include "platform/Http/HttpClient.h"
#include "tests/Island/Looks/LooksFixture.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTemporaryDir>

namespace nimbrel {
namespace {

const QColor kDesktop(100, 100, 100);

// An island of 200 × 60 at (40, 20) in a 280 × 140 scene.
constexpr auto kScene = R"(
import QtQuick
import Nimbrel.Island.Looks

Item {
    width: 280
    height: 140
    property alias background: background
    property alias face: face

    IslandBackground {
        id: background
        x: 40
        y: 20
        width: 200
        height: 60
        topRadius: 10
        bottomRadius: 20
        ringInset: 14
        visible: false
    }
    IslandFace {
        id: face
        x: 40
        y: 20
        width: 200
        height: 60
        topRadius: 10
        bottomRadius: 20
        ringInset: 14
        visible: false
    }
}
)";

class VideoSceneView : public test::LooksFixture {
protected:
    VideoSceneView() {
        // A scene that is not on disk: its poster stands in for it. Nothing is fetched.
        defaults.setValue(QString::fromLatin1(IslandScenes::kSelectionKey), QStringLiteral("moon"));
        options.folder = dir.path();
        options.base = QUrl(QStringLiteral("http://127.0.0.1:9/"));
        store = std::make_unique<SceneStore>(IslandScenes::library(), http, defaults, options);
        settings->setIslandBackground(IslandBackground::video);
    }

    QTemporaryDir dir;
    HttpClient http;
    SceneStore::Options options;
    std::unique_ptr<SceneStore> store;
    test::QmlLoadTest qml;
};

int neutrality(QRgb p) {
    return std::max({std::abs(qRed(p) - qGreen(p)), std::abs(qGreen(p) - qBlue(p)),
                     std::abs(qRed(p) - qBlue(p))});
}

TEST_F(VideoSceneView, ThePosterShowsInsideTheOutlineOnly) {
    ASSERT_TRUE(store->showsPoster());
    ASSERT_EQ(ScenePoster::moodOf(QStringLiteral("moon")), ScenePoster::Mood::night)
        << "the checks below look for the night poster's blue";
    // The poster as drawn for the island, under the scene's veil.
    const QImage poster = ScenePoster::render(QStringLiteral("moon"), QSize(200, 60));
    const QColor inPoster = poster.pixelColor(100, 30);
    const QColor expected(qRound(inPoster.red() * 0.72), qRound(inPoster.green() * 0.72),
                          qRound(inPoster.blue() * 0.72));

    for (const char* view : {"background", "face"}) {
        SCOPED_TRACE(view);
        auto* root = qobject_cast<QQuickItem*>(qml.createFromSource(kScene));
        ASSERT_TRUE(root) << qml.warnings().join(u'\n').toStdString();
        auto* item = root->property(view).value<QQuickItem*>();
        item->setProperty("settings", QVariant::fromValue<QObject*>(settings.get()));
        item->setProperty("scenes", QVariant::fromValue<QObject*>(store.get()));
        if (item->property("bg").isValid()) // the face's kind; the background follows settings
            item->setProperty("bg", int(IslandBackground::video));
        item->setVisible(true);
        const test::ItemGrab grab = test::grabItem(*root, kDesktop);
        ASSERT_FALSE(grab.image.isNull());
        ASSERT_EQ(grab.graphicsApi, QSGRendererInterface::Software);
        const QImage image = grab.image.scaled(280, 140).convertToFormat(QImage::Format_RGB32);

        const QRgb centre = image.pixel(140, 50);
        EXPECT_LE(std::max({std::abs(qRed(centre) - expected.red()),
                            std::abs(qGreen(centre) - expected.green()),
                            std::abs(qBlue(centre) - expected.blue())}),
                  4)
            << "centre " << QColor(centre).name().toStdString() << ", the veiled poster "
            << expected.name().toStdString();
        // Under the left ear, beside the lower corners and past the sides: the desktop
        // (or the grey of a shadow), never the poster's blue.
        for (const QPoint p : {QPoint(42, 28), QPoint(51, 79), QPoint(229, 79), QPoint(238, 28)})
            EXPECT_LE(neutrality(image.pixel(p)), 3)
                << "the poster leaks to " << p.x() << "," << p.y() << ": "
                << QColor(image.pixel(p)).name().toStdString();
        EXPECT_TRUE(qml.noWarnings());
    }
}

} // namespace
} // namespace nimbrel
