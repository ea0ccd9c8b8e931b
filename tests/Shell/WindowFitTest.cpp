// The island window's height follows the island: as tall as the resting island plus the
// strip where the pointer's zone reaches below it, grown at once before the island grows,
// shrunk only once it rests, and never past the full frame.
#include "app/Application/IslandQmlPlugins.h"
#include "tests/Shell/ShellFixture.h"

#include "app/FileTray/FileTray.h"
#include "app/Island/State/NotchViewModel.h"
#include "app/Shell/WindowFit.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace nimbrel::test {
namespace {

using windowfit::Extent;
using windowfit::kReachBelow;

struct FitCase {
    const char* name;
    int current;
    Extent extent;
    int full;
    int expected;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowFitRule : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitRule, NextHeight) {
    const FitCase& c = GetParam();
    EXPECT_EQ(windowfit::nextHeight(c.current, c.extent, c.full), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFitRule,
    ::testing::Values(
        FitCase{"first fit of a resting island", 0, {38, 38, 0}, 560, 38 + 48},
        FitCase{"resting and fitted: unchanged", 86, {38, 38, 0}, 560, 86},
        // Opening from 38 to 216: room for a fifth of the change above the target at once.
        FitCase{"opening grows at once with overshoot room",
                86,
                {38, 216, 0},
                560,
                static_cast<int>(std::ceil(216 + 0.2 * 178 + 48))},
        FitCase{"mid-flight above the grown height grows", 300, {290, 216, 0}, 560, 290 + 48},
        FitCase{"mid-flight within the height keeps it", 300, {230, 216, 0}, 560, 300},
        // A spring passes through its target on the way to its overshoot.
        FitCase{
            "passing the target mid-flight keeps the height", 300, {216.2, 216, 0, true}, 560, 300},
        FitCase{"closing keeps the height while the island moves", 300, {120, 38, 0}, 560, 300},
        FitCase{"closing shrinks once the island rests", 300, {38, 38, 0}, 560, 86},
        FitCase{"an open menu below the island keeps the window around it",
                86,
                {38, 38, 400},
                560,
                448},
        FitCase{"never past the full frame", 86, {38, 540, 0}, 560, 560},
        FitCase{"a frame made smaller cuts the window at once", 560, {38, 38, 0}, 300, 86},
        FitCase{"a frame smaller than the reach is the whole frame", 0, {38, 38, 0}, 60, 60}));

// Over the real island view and its view model, as the island's window uses it.
class WindowFitView : public ShellFixture {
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
        m_fit = std::make_unique<WindowFit>(m_window, m_root, [this](int height) {
            m_resizes.append({height, islandItem()->property("moving").toBool()});
            m_window.resize(m_window.width(), height);
        });
        m_fit->setFullHeight(static_cast<int>(island().containerSize().height()));
    }
    void TearDown() override {
        m_fit.reset();
        if (m_root)
            m_root->setParentItem(nullptr);
    }

    int restingHeight() const {
        return static_cast<int>(std::ceil(m_view->size().height() + kReachBelow));
    }
    QQuickItem* islandItem() const {
        return m_root->findChild<QQuickItem*>(QStringLiteral("island"));
    }

    ShellEvents events;
    FileTray tray;
    QmlLoadTest m_qml;
    std::unique_ptr<NotchViewModel> m_view;
    QQuickWindow m_window;
    QQuickItem* m_root = nullptr;
    std::unique_ptr<WindowFit> m_fit;
    struct Resize {
        int height;
        bool islandMoving;
    };
    QList<Resize> m_resizes;

    bool noResizeWhileMoving() const {
        return std::none_of(m_resizes.begin(), m_resizes.end(),
                            [](const Resize& r) { return r.islandMoving; });
    }
    // The heights given, those while the island moved marked with *, for a failure.
    std::string resizes() const {
        QStringList out;
        for (const Resize& r : m_resizes)
            out << QString::number(r.height) + (r.islandMoving ? "*" : "");
        return out.join(' ').toStdString();
    }
};

TEST_F(WindowFitView, FollowsTheIslandOpenAndClosed) {
    // Closed: a strip at the top, far less than the full frame.
    EXPECT_EQ(m_fit->height(), restingHeight());
    EXPECT_LT(m_fit->height(), island().containerSize().height() / 4);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 60000));

    // Opening: the window has its room before the first frame of the spring.
    const double closedHeight = islandItem()->height();
    island().setHovering(true, IslandSpring::Kind::liquid);
    const double target = m_view->size().height();
    ASSERT_GT(target, closedHeight + 100);
    EXPECT_EQ(islandItem()->height(), closedHeight) << "the spring has not moved yet";
    EXPECT_TRUE(m_fit->extent().moving);
    EXPECT_GE(m_fit->height(), target + kReachBelow);
    const int grown = m_fit->height();
    m_resizes.clear();

    // Every frame of the opening fits; at rest the window is cut to the open island.
    double tallest = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tallest = std::max(tallest, islandItem()->height());
            EXPECT_LE(islandItem()->height(), m_window.height());
            return m_fit->height() == restingHeight();
        },
        60000))
        << "rests at " << m_fit->height();
    EXPECT_FALSE(m_fit->extent().moving);
    // The spring may overshoot, within the room it was given; the window keeps that room
    // until the spring has ended, wherever the frames of a busy machine fell on the way
    // (one passing the target is no rest).
    EXPECT_LE(tallest + kReachBelow, grown);
    EXPECT_TRUE(noResizeWhileMoving()) << resizes();

    // Closing: the window keeps its height until the island rests, then fits it again.
    const int open = m_fit->height();
    m_resizes.clear();
    island().setHovering(false, IslandSpring::Kind::liquidClose);
    EXPECT_EQ(m_fit->height(), open);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            EXPECT_LE(islandItem()->height(), m_window.height());
            return m_fit->height() == restingHeight();
        },
        60000));
    EXPECT_TRUE(noResizeWhileMoving()) << resizes();
    EXPECT_TRUE(m_qml.noWarnings());
}

} // namespace
} // namespace nimbrel::test
