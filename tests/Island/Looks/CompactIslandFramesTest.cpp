// The closed island's frames on a real display (OpenGL, so the outline mask and the
// shadows are the shader effects users see): while music plays, every beat of the shared
// animation clock costs one frame, not two.
#include "app/Music/Visuals/AnimationClock.h"
#include "tests/Island/Looks/FakeMusic.h"
#include "tests/Island/Looks/LooksFixture.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

namespace nimbrel {
namespace {

const QUrl kCompactUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/Looks/CompactIsland.qml"));

class CompactIslandFrames : public test::LooksFixture {
protected:
    // Outlives the views made in it.
    QQuickWindow window;
    test::QmlLoadTest qml;
    test::FakeMusic music;
};

TEST_F(CompactIslandFrames, MusicRowDrawsOneFramePerBeat) {
    music.setTrack(QStringLiteral("Song"), true, 120, 30);
    settings->setCollapsedHeight(38);
    settings->setCompactProgressBar(true);
    auto* item = qobject_cast<QQuickItem*>(
        qml.create(kCompactUrl, {{"width", 300},
                                 {"height", 38},
                                 {"settings", QVariant::fromValue<QObject*>(settings.get())},
                                 {"music", QVariant::fromValue<QObject*>(&music)},
                                 {"content", QString()}}));
    ASSERT_TRUE(item) << qml.warnings().join(u'\n').toStdString();

    window.setColor(Qt::black);
    window.resize(300, 38);
    item->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        GTEST_SKIP() << "no OpenGL here: the view draws without its shader effects";
    item->setProperty("content", QStringLiteral("music")); // as the island does once shown
    QObject* layer = item->findChild<QObject*>(QStringLiteral("musicLayer"));
    ASSERT_TRUE(layer);
    // The fade-in's transition (its scale runs on past the fade) moves the row every frame.
    const auto transitionsRunning = [&] {
        for (QObject* child : layer->findChildren<QObject*>())
            if (child->inherits("QQuickTransition") && child->property("running").toBool())
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !transitionsRunning(); }, 10000))
        << "the music row fades in";
    ASSERT_EQ(layer->property("opacity").toDouble(), 1);
    ASSERT_TRUE(AnimationClock::shared().isTicking()) << "the visualiser moves on the beat";

    QSignalSpy beats(&AnimationClock::shared(), &AnimationClock::ticked);
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    constexpr int kBeats = 30;
    ASSERT_TRUE(QTest::qWaitFor([&] { return beats.size() >= kBeats; }, 20000));
    const qsizetype beatCount = beats.size();
    const qsizetype frameCount = frames.size();
    // A frame for the progress line's own redraw now and then, none for any beat.
    EXPECT_LE(frameCount, beatCount + 4) << frameCount << " frames for " << beatCount << " beats";
    EXPECT_GE(frameCount, beatCount / 2) << "the visualiser still moves";
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
