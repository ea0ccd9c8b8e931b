// The closed island's frames on a real display (OpenGL, so the outline mask and the
// shadows are the shader effects users see): while music plays, the row moves only with the
// shared animation clock. With the clock held still it comes to rest and draws nothing more;
// a step of the clock draws it again, and then it rests again.
#include "app/Music/Visuals/AnimationClock.h"
#include "tests/Island/Looks/FakeMusic.h"
#include "tests/Island/Looks/LooksFixture.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

namespace nimbrel {
namespace {

// Notes when the window last drew a frame that something other than the window being
// uncovered asked for. Shared with the handlers, which the window (and its render thread)
// outlive the test by.
struct FrameLog {
    using Clock = std::chrono::steady_clock;
    // Other tests' windows on the same display uncover this one now and then, and the window
    // draws again for that: those frames are not the view's.
    std::atomic<int> exposes{0};
    std::atomic<int> frames{0};
    std::atomic<Clock::rep> lastOwnFrame{0};
    int exposeOfLastFrame = -1; // the render thread's own

    Clock::time_point lastOwn() const {
        return Clock::time_point(Clock::duration(lastOwnFrame.load()));
    }
};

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

// How long the window must draw nothing of its own to count as at rest. A row that redraws
// on its own draws every few hundredths of a second, on a busy machine too; a busy machine
// only ever draws later, never more.
constexpr std::chrono::seconds kRest{2};
// How long a busy machine may take to bring the row to rest, or to draw a step of the clock.
constexpr int kSettleMs = 30000;

class CompactIslandFrames : public test::LooksFixture {
protected:
    ~CompactIslandFrames() override {
        if (AnimationClock::shared().isPinned())
            AnimationClock::shared().unpin();
    }

    // Whether the window comes to rest within the settling time: a stretch of kRest after
    // `since` in which it draws nothing but what uncovering it asks for.
    bool comesToRest(const FrameLog& log, FrameLog::Clock::time_point since) {
        return QTest::qWaitFor(
            [&] {
                const auto from = std::max(since, log.lastOwn());
                return FrameLog::Clock::now() - from >= kRest;
            },
            kSettleMs);
    }

    // Outlives the views made in it.
    QQuickWindow window;
    test::QmlLoadTest qml;
    test::FakeMusic music;
};

TEST_F(CompactIslandFrames, MusicRowDrawsOnlyWhenTheClockMoves) {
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !transitionsRunning(); }, kSettleMs))
        << "the music row fades in";
    ASSERT_EQ(layer->property("opacity").toDouble(), 1);
    ASSERT_TRUE(AnimationClock::shared().isTicking()) << "the visualiser moves on the beat";

    // The progress line redraws on its own period (each second); it is stopped so that only
    // the clock is left.
    QObject* progressTick = item->findChild<QObject*>(QStringLiteral("progressTick"));
    ASSERT_TRUE(progressTick);
    progressTick->setProperty("running", false);
    const auto log = std::make_shared<FrameLog>();
    ExposeCounter exposes(window, log->exposes);
    // The render thread synchronises with the scene while the main thread waits, so an
    // expose counted by then is one this frame answers.
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [log] {
            const int expose = log->exposes.load();
            if (expose == log->exposeOfLastFrame)
                log->lastOwnFrame = FrameLog::Clock::now().time_since_epoch().count();
            log->exposeOfLastFrame = expose;
            ++log->frames;
        },
        Qt::DirectConnection);

    // The clock held still: nothing in the row moves, so the window stops drawing.
    AnimationClock& clock = AnimationClock::shared();
    const double held = clock.time();
    clock.pin(held);
    EXPECT_TRUE(comesToRest(*log, FrameLog::Clock::now()))
        << "the music row keeps drawing while the clock stands still";

    // One step of the clock draws the row again, moved, and then it rests again.
    const QImage still = window.grabWindow();
    const int framesBefore = log->frames.load();
    clock.pin(held + 0.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log->frames.load() > framesBefore; }, kSettleMs))
        << "a step of the clock draws nothing";
    EXPECT_NE(window.grabWindow(), still) << "the visualiser does not move with the clock";
    EXPECT_TRUE(comesToRest(*log, FrameLog::Clock::now()))
        << "the music row keeps drawing after one step of the clock";
    clock.unpin();
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel
