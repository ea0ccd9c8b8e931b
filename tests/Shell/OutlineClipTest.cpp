// The island window's clip without a compositing manager, over the real island view:
// it matches the outline the view draws, follows the springs frame by frame as the island
// opens, and sends nothing while nothing moves.
#include "app/Application/IslandQmlPlugins.h"
#include "tests/Shell/ShellFixture.h"

#include "app/FileTray/FileTray.h"
#include "app/Island/NotchRegion.h"
#include "app/Island/State/NotchViewModel.h"
#include "app/Shell/OutlineClip.h"
#include "tests/support/ManualAnimationDriver.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace nimbrel::test {
namespace {

class OutlineClipTest : public ShellFixture {
protected:
    void SetUp() override {
        m_view = std::make_unique<NotchViewModel>(
            NotchViewModel::Deps{island(), *settings, services, events, [] { return std::nullopt; },
                                 [this](const QList<QUrl>& urls) { tray.add(urls); },
                                 [this] {
                                     return tray.draggingOut();
                                 }});
        m_root = qobject_cast<QQuickItem*>(m_qml.create(
            QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/NotchView.qml")),
            islandViewProperties(
                island(), {.view = m_view.get(), .settings = settings.get(), .tray = &tray})));
        ASSERT_TRUE(m_root) << m_qml.warnings().join('\n').toStdString();
        m_window.resize(island().containerSize().toSize());
        m_root->setParentItem(m_window.contentItem());
        m_root->setSize(m_window.size());
        m_clip = std::make_unique<OutlineClip>(m_window, m_root);
    }
    void TearDown() override {
        m_clip.reset();
        if (m_root)
            m_root->setParentItem(nullptr);
    }

    // The outline the view is heading for, at the top of the window where the view centres
    // the island (on a whole pixel).
    QRegion settledRegion() const {
        const QSizeF size = m_view->size();
        const double left = std::floor((m_window.width() - size.width()) / 2);
        const QRectF rect(left, 0, size.width(), size.height());
        return notchPixelRegion({m_view->topRadius(), m_view->bottomRadius(), 0, 0, 0}, rect,
                                m_window.devicePixelRatio());
    }

    ShellEvents events;
    FileTray tray;
    QmlLoadTest m_qml;
    std::unique_ptr<NotchViewModel> m_view;
    QQuickWindow m_window;
    QQuickItem* m_root = nullptr;
    std::unique_ptr<OutlineClip> m_clip;
};

TEST_F(OutlineClipTest, ClipsToTheCollapsedIslandAtOnce) {
    EXPECT_TRUE(m_clip->region().isEmpty());
    m_clip->setEnabled(true);
    EXPECT_EQ(m_clip->updates(), 1);
    EXPECT_EQ(m_clip->region(), settledRegion());
    // Hanging from the top edge, centred, as tall as the collapsed island.
    const QRect bounds = m_clip->region().boundingRect();
    EXPECT_EQ(bounds.top(), 0);
    EXPECT_EQ(bounds.height(), qRound(m_view->size().height()));
    EXPECT_LE(std::abs(bounds.center().x() - m_window.width() / 2), 2);

    m_clip->setEnabled(false);
    EXPECT_TRUE(m_clip->region().isEmpty());
    EXPECT_TRUE(m_qml.noWarnings());
}

TEST_F(OutlineClipTest, FollowsTheOpeningFrameByFrameThenRests) {
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 60000));
    m_clip->setEnabled(true);
    const QRegion collapsed = m_clip->region();
    const int before = m_clip->updates();
    QSignalSpy frames(&m_window, &QQuickWindow::afterAnimating);
    // The spring moves by hand, a display frame at a time, each drawn before the next: the
    // frames of the opening are the same however busy the machine is.
    ManualAnimationDriver time;
    const auto nextFrame = [&] {
        const qsizetype drawn = frames.size();
        time.step(std::chrono::milliseconds(16));
        m_window.update();
        return QTest::qWaitFor([&] { return frames.size() > drawn; }, 10000);
    };
    QQuickItem* islandItem = m_root->findChild<QQuickItem*>(QStringLiteral("island"));
    ASSERT_TRUE(islandItem);

    island().setHovering(true, IslandSpring::Kind::liquid);
    const QRegion open = settledRegion();
    ASSERT_NE(open, collapsed);
    const qsizetype framesBefore = frames.size();
    for (int i = 0; i < 300 && islandItem->property("moving").toBool(); ++i)
        ASSERT_TRUE(nextFrame());
    ASSERT_TRUE(nextFrame());
    ASSERT_FALSE(islandItem->property("moving").toBool()) << "the spring never ended";
    EXPECT_EQ(m_clip->region(), open)
        << "the clip stopped at " << m_clip->region().boundingRect().width() << " × "
        << m_clip->region().boundingRect().height();
    const int opening = m_clip->updates() - before;
    // Sizes in between were sent as the spring moved, never more than one per frame.
    EXPECT_GT(opening, 3);
    EXPECT_LE(opening, frames.size() - framesBefore);

    // Once it rests on the open outline, frames with nothing moving send nothing.
    const int sent = m_clip->updates();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(nextFrame());
    EXPECT_EQ(m_clip->updates(), sent);
    EXPECT_EQ(m_clip->region(), open);
    EXPECT_TRUE(m_qml.noWarnings());
}

// A view without the island item clips the whole window away rather than show a slab.
TEST(OutlineClipWithoutIsland, ClipsEverything) {
    QQuickWindow window;
    window.resize(300, 100);
    OutlineClip clip(window, window.contentItem());
    EXPECT_EQ(clip.drawnOutline(), std::nullopt);
    clip.setEnabled(true);
    EXPECT_TRUE(clip.region().isEmpty());
    EXPECT_EQ(clip.updates(), 1);
}

} // namespace
} // namespace nimbrel::test
