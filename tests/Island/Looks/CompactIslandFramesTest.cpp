// The closed island's frames on a real display (OpenGL, so the outline mask and the
// shadows are the shader effects users see): while music plays, frames come only for the
// beats of the shared animation clock, never between two of them.
#include "app/Music/Visuals/AnimationClock.h"
#include "tests/Island/Looks/FakeMusic.h"
#include "tests/Island/Looks/LooksFixture.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <atomic>
#include <memory>

namespace nimbrel {
namespace {

// Counts the expose events of a window, before the window handles them.
class ExposeCounter final : public QObject {
public:
    ExposeCounter(QWindow& window, std::atomic<int>& count) : m_window(window), m_count(count) {
        m_window.installEventFilter(this);
    }
    ~ExposeCounter() override { m_window.removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose)
            ++m_count;
        return false;
    }

private:
    QWindow& m_window;
    std::atomic<int>& m_count;
};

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

    // From here every frame is drawn for a beat: none comes between two beats, however
    // many beats a busy machine lets pass between frames. The progress line redraws on its
    // own period (each second); it is stopped so that only the beat is left.
    QObject* progressTick = item->findChild<QObject*>(QStringLiteral("progressTick"));
    ASSERT_TRUE(progressTick);
    progressTick->setProperty("running", false);
    // Shared with the handlers, which the window (and its render thread) outlive the test by.
    struct Counts {
        std::atomic<int> beats{0};
        // Other tests' windows on the same display uncover this one now and then, and the
        // window draws again for that: those frames are not the view's.
        std::atomic<int> exposes{0};
        std::atomic<int> frames{0};
        std::atomic<int> framesWithoutABeat{0};
        int beatOfLastFrame = -1;   // the render thread's own
        int exposeOfLastFrame = -1; // the render thread's own
    };
    const auto counts = std::make_shared<Counts>();
    QObject::connect(&AnimationClock::shared(), &AnimationClock::ticked, &window,
                     [counts] { ++counts->beats; });
    ExposeCounter exposes(window, counts->exposes);
    // The render thread synchronises with the scene while the main thread waits, so the
    // beats counted then are the ones this frame shows.
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [counts] {
            const int beat = counts->beats.load();
            const int expose = counts->exposes.load();
            if (beat == counts->beatOfLastFrame && expose == counts->exposeOfLastFrame)
                ++counts->framesWithoutABeat;
            counts->beatOfLastFrame = beat;
            counts->exposeOfLastFrame = expose;
            ++counts->frames;
        },
        Qt::DirectConnection);
    constexpr int kBeats = 30;
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts->beats.load() >= kBeats; }, 30000));
    EXPECT_GT(counts->frames.load(), 0) << "the visualiser still moves";
    EXPECT_EQ(counts->framesWithoutABeat.load(), 0)
        << counts->framesWithoutABeat.load() << " of " << counts->frames.load()
        << " frames came between beats";
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
