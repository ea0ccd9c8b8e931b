// The island's view through its transitions, frame by frame at fixed moments: animation
// time moves only when the test steps it, and each moment is drawn (a real frame, laid out
// as on screen) before it is judged.
#include "tests/Shell/IslandViewFixture.h"

#include "tests/support/ManualAnimationDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace nimbrel::test {
namespace {

using namespace std::chrono_literals;
using Spring = IslandSpring::Kind;

class IslandTransitions : public IslandViewFixture {
protected:
    // The nook's panes that can be seen in the frame just drawn.
    int nooksShowing(QQuickItem* root) {
        int n = 0;
        for (QQuickItem* nook : itemsOfType(root, "NookContent"))
            n += drawnOpacity(nook) > 0.01 ? 1 : 0;
        return n;
    }
    // The drawn leaves under `item` that reach outside the island `box`.
    int strays(QQuickItem* item, QQuickItem* box) {
        if (drawnOpacity(item) <= 0.01)
            return 0;
        int n = 0;
        if (item->width() > 0 && item->height() > 0 && item->childItems().isEmpty() &&
            !sceneRect(box).adjusted(-0.5, -0.5, 0.5, 0.5).contains(sceneRect(item)))
            ++n;
        for (QQuickItem* child : item->childItems())
            n += strays(child, box);
        return n;
    }
    // Steps time in frames of `frame` for `span`, drawing and judging each.
    void watch(std::chrono::milliseconds span, std::chrono::milliseconds frame,
               const std::function<void(std::chrono::milliseconds)>& judge) {
        for (std::chrono::milliseconds t{0}; t < span; t += frame) {
            time.step(frame);
            grab();
            judge(t + frame);
        }
    }

    ManualAnimationDriver time;
    QmlLoadTest qml;
};

// A music peek, an agent peek and the welcome each open the island over a closed nook and
// close it again: at no frame does the nook show through.
TEST_F(IslandTransitions, NookNeverShowsThroughAPeekOrTheWelcome) {
    QQuickItem* root = showRoot(qml);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    play(QStringLiteral("Song"));
    time.step(1500ms);

    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
        const char* pane;
    };
    const Case cases[] = {
        {"music peek",
         [&] {
             island().setPeekKind(PeekKind::music);
             island().setPeeking(true, Spring::liquid);
         },
         [&] { island().setPeeking(false, Spring::liquidClose); }, "musicPeek"},
        {"agent peek",
         [&] {
             island().setAgentPeek(AgentState::waiting, QStringLiteral("Fix the build"),
                                   QStringLiteral("nimbrel"));
             island().setPeekKind(PeekKind::agent);
             island().setPeeking(true, Spring::liquid);
         },
         [&] { island().setPeeking(false, Spring::liquidClose); }, "agentPeek"},
        {"welcome", [&] { setWelcome(true); }, [&] { setWelcome(false); }, "welcome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_EQ(view().pane(), QString::fromLatin1(c.pane));
        watch(1500ms, 25ms, [&](auto t) {
            EXPECT_EQ(nooksShowing(root), 0) << "opening, at " << t.count() << " ms";
        });
        c.close();
        ASSERT_FALSE(view().open());
        watch(1500ms, 25ms, [&](auto t) {
            EXPECT_EQ(nooksShowing(root), 0) << "closing, at " << t.count() << " ms";
        });
    }
    EXPECT_TRUE(qml.noWarnings());
}

// Hovering the island during an agent peek opens the nook; leaving it again goes back to
// the peek. The two panes take turns: at no frame are the nook's texts and the peek's
// headline both drawn at more than half strength over one another.
TEST_F(IslandTransitions, LeavingDuringAPeekNeverShowsTwoPanesAtOnce) {
    QQuickItem* root = showRoot(qml);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    play(QStringLiteral("Song"));
    time.step(1500ms);
    island().setAgentPeek(AgentState::done, QStringLiteral("Fix the build"),
                          QStringLiteral("nimbrel"));
    island().setPeekKind(PeekKind::agent);
    island().setPeeking(true, Spring::liquid);
    time.step(1500ms);
    ASSERT_EQ(view().pane(), QStringLiteral("agentPeek"));

    const auto strongest = [&](const char* type) {
        double most = 0;
        for (QQuickItem* item : itemsOfType(root, type))
            most = std::max(most, drawnOpacity(item));
        return most;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        island().setHovering(true, Spring::liquid);
        ASSERT_EQ(view().pane(), QStringLiteral("nook"));
        watch(1500ms, 10ms, [&](auto t) {
            EXPECT_FALSE(strongest("NookContent") > 0.5 && strongest("AgentPeekView") > 0.5)
                << "hovering, at " << t.count() << " ms: nook " << strongest("NookContent")
                << ", peek " << strongest("AgentPeekView");
        });
        EXPECT_GT(strongest("NookContent"), 0.99) << "the nook shows once open";
        island().setHovering(false, Spring::liquidClose);
        ASSERT_EQ(view().pane(), QStringLiteral("agentPeek"));
        watch(1500ms, 10ms, [&](auto t) {
            EXPECT_FALSE(strongest("NookContent") > 0.5 && strongest("AgentPeekView") > 0.5)
                << "leaving, at " << t.count() << " ms: nook " << strongest("NookContent")
                << ", peek " << strongest("AgentPeekView");
        });
        EXPECT_GT(strongest("AgentPeekView"), 0.99) << "the peek shows again";
    }
    EXPECT_TRUE(qml.noWarnings());
}

// Just after a tool tab opens, the island stays open: the closed island's slots (the clock
// and the battery) never show on it.
TEST_F(IslandTransitions, TheClosedIslandsSlotsStayAwayWhileATabOpens) {
    settings->setFocusToolEnabled(true);
    settings->setCalculatorEnabled(true);
    QQuickItem* root = showRoot(qml);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    auto* slotRow = root->findChild<QQuickItem*>(QStringLiteral("slotsLayer"));
    ASSERT_TRUE(slotRow);
    time.step(1500ms);
    grab();
    ASSERT_GT(drawnOpacity(slotRow), 0.99) << "the closed island shows its slots";
    island().setHovering(true, Spring::liquid);
    time.step(1500ms);
    grab();
    ASSERT_EQ(drawnOpacity(slotRow), 0);
    auto* box = root->findChild<QQuickItem*>(QStringLiteral("island"));
    auto* cluster = root->findChild<QQuickItem*>(QStringLiteral("topRightCluster"));
    ASSERT_TRUE(box && cluster);
    // The status corner's clock and battery, wherever they show, lie on the island.
    for (PanelTab tab : {PanelTab::focus, PanelTab::calculator, PanelTab::nook}) {
        SCOPED_TRACE(int(tab));
        view().selectTab(int(tab));
        watch(1000ms, 10ms, [&](auto t) {
            EXPECT_EQ(drawnOpacity(slotRow), 0) << "the slots at " << t.count() << " ms";
            EXPECT_EQ(strays(cluster, box), 0)
                << "the status corner off the island at " << t.count() << " ms";
        });
    }
    EXPECT_TRUE(qml.noWarnings());
}

// The same while the island is still opening: the tab is switched at moments of the opening
// spring, and neither the closed island's slots nor the status corner show past the island.
TEST_F(IslandTransitions, TheClosedIslandsSlotsStayAwayWhenATabIsChosenWhileOpening) {
    settings->setFocusToolEnabled(true);
    settings->setCalculatorEnabled(true);
    QQuickItem* root = showRoot(qml);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    auto* slotRow = root->findChild<QQuickItem*>(QStringLiteral("slotsLayer"));
    auto* box = root->findChild<QQuickItem*>(QStringLiteral("island"));
    ASSERT_TRUE(slotRow && box);
    for (const auto after : {0ms, 60ms, 150ms, 300ms}) {
        for (PanelTab tab : {PanelTab::focus, PanelTab::calculator}) {
            SCOPED_TRACE(std::to_string(after.count()) + " ms, tab " + std::to_string(int(tab)));
            island().setHovering(false, Spring::none);
            view().selectTab(int(PanelTab::nook));
            time.step(1500ms);
            grab();
            ASSERT_GT(drawnOpacity(slotRow), 0.99) << "the closed island shows its slots";
            island().setHovering(true, Spring::liquid);
            // Made as the island first opens.
            auto* cluster = root->findChild<QQuickItem*>(QStringLiteral("topRightCluster"));
            ASSERT_TRUE(cluster);
            bool switched = false;
            watch(1200ms, 10ms, [&](auto t) {
                if (!switched && t >= after) {
                    view().selectTab(int(tab));
                    switched = true;
                }
                EXPECT_EQ(strays(slotRow, box), 0)
                    << "the closed island's slots off the island at " << t.count() << " ms";
                EXPECT_EQ(strays(cluster, box), 0)
                    << "the status corner off the island at " << t.count() << " ms";
            });
        }
    }
    EXPECT_TRUE(qml.noWarnings());
}

// Opening by hover: the island grows under the tab header and the top-right cluster, which
// show only once both fit side by side; the corner dial stays clear for 0.3 s and then
// fades in over 0.18 s.
TEST_F(IslandTransitions, OpeningKeepsTheHeaderClearAndFadesTheDialInLate) {
    settings->setCalculatorEnabled(true);
    settings->setTranslateEnabled(true);
    QQuickItem* root = showRoot(qml);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    auto* box = root->findChild<QQuickItem*>(QStringLiteral("island"));
    ASSERT_TRUE(box);
    time.step(500ms);
    grab();

    island().setHovering(true, Spring::liquid);
    // Made as the island first opens.
    auto* header = root->findChild<QQuickItem*>(QStringLiteral("tabHeader"));
    auto* cluster = root->findChild<QQuickItem*>(QStringLiteral("topRightCluster"));
    auto* dial = root->findChild<QQuickItem*>(QStringLiteral("cornerDial"));
    ASSERT_TRUE(header && cluster && dial);
    bool bothShown = false;
    watch(1200ms, 10ms, [&](auto t) {
        const bool headerShows = drawnOpacity(header) > 0.01;
        const bool clusterShows = drawnOpacity(cluster) > 0.01;
        if (headerShows && clusterShows) {
            bothShown = true;
            EXPECT_FALSE(sceneRect(header).intersects(sceneRect(cluster)))
                << "header over the status corner at " << t.count() << " ms";
        }
        if (headerShows || clusterShows) {
            const QRectF inside = sceneRect(box).adjusted(-0.5, -0.5, 0.5, 0.5);
            EXPECT_TRUE(!headerShows || inside.contains(sceneRect(header)))
                << "header outside the island at " << t.count() << " ms";
            EXPECT_TRUE(!clusterShows || inside.contains(sceneRect(cluster)))
                << "cluster outside the island at " << t.count() << " ms";
        }
        const double dialOpacity = drawnOpacity(dial);
        if (t <= 300ms) {
            EXPECT_EQ(dialOpacity, 0) << "the dial shows at " << t.count() << " ms";
        } else if (t == 390ms) {
            EXPECT_GT(dialOpacity, 0.05) << "fading in";
            EXPECT_LT(dialOpacity, 0.95) << "fading in";
        } else if (t >= 480ms) {
            EXPECT_DOUBLE_EQ(dialOpacity, 1) << "at " << t.count() << " ms";
        }
    });
    EXPECT_TRUE(bothShown) << "the header and the cluster came in";

    // From the narrower calculator back to the nook, the island widens under the nook's
    // longer header: the header never shows over the status corner or beyond the island,
    // not even while it would fade.
    view().selectTab(int(PanelTab::calculator));
    time.step(1500ms);
    grab();
    ASSERT_GT(drawnOpacity(header), 0.99) << "the calculator's own header";
    view().selectTab(int(PanelTab::nook));
    bool headerBack = false;
    watch(1500ms, 10ms, [&](auto t) {
        if (drawnOpacity(header) <= 0.01)
            return;
        headerBack = true;
        const QRectF inside = sceneRect(box).adjusted(-0.5, -0.5, 0.5, 0.5);
        EXPECT_TRUE(inside.contains(sceneRect(header)))
            << "header outside the island at " << t.count() << " ms";
        if (drawnOpacity(cluster) > 0.01)
            EXPECT_FALSE(sceneRect(header).intersects(sceneRect(cluster)))
                << "header over the status corner at " << t.count() << " ms";
    });
    EXPECT_TRUE(headerBack) << "the nook's header came back";

    // Back on the nook from a tool pane, the dial arrives the same way.
    view().selectTab(int(PanelTab::khay));
    time.step(500ms);
    grab();
    ASSERT_EQ(drawnOpacity(dial), 0) << "no dial on a tool pane";
    view().selectTab(int(PanelTab::nook));
    watch(600ms, 10ms, [&](auto t) {
        if (t <= 300ms) {
            EXPECT_EQ(drawnOpacity(dial), 0) << "the dial shows at " << t.count() << " ms";
        } else if (t >= 480ms) {
            EXPECT_DOUBLE_EQ(drawnOpacity(dial), 1) << "at " << t.count() << " ms";
        }
    });
    EXPECT_TRUE(qml.noWarnings());
}

// After "Get Started" with the pointer still on the island, the nook's music player takes
// the island as it settles to the nook's height, not the welcome's.
TEST_F(IslandTransitions, NookPlayerFitsTheIslandAfterTheWelcome) {
    QQuickItem* root = showRoot(qml);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    play(QStringLiteral("Song"));
    setWelcome(true);
    island().setHovering(true, Spring::liquid);
    time.step(2000ms);
    grab();
    setWelcome(false);
    ASSERT_EQ(view().pane(), QStringLiteral("nook"));
    time.step(2500ms);
    grab();

    auto* box = root->findChild<QQuickItem*>(QStringLiteral("island"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->height(), settings->islandExpandedSize().height());
    QQuickItem* player = nullptr;
    for (QQuickItem* candidate : itemsOfType(root, "MusicPlayerView"))
        if (drawnOpacity(candidate) > 0.99)
            player = candidate;
    ASSERT_TRUE(player) << "the nook shows the player";
    auto* controls = player->findChild<QQuickItem*>(QStringLiteral("controls"));
    auto* artist = player->findChild<QQuickItem*>(QStringLiteral("artist"));
    ASSERT_TRUE(controls && artist);
    const QRectF frame = sceneRect(player);
    // The rows may overrun the nook's frame by a hair at its default height, never by the
    // welcome's extra 24 points.
    EXPECT_LE(sceneRect(controls).bottom(), frame.bottom() + 3);
    EXPECT_GE(sceneRect(artist).top(), frame.top() - 3);
    EXPECT_TRUE(qml.noWarnings());
}

// Help texts stay inside the island, between its walls: the water drop's at the right end
// of the status corner, the Bluetooth button's beside it, and an icon tab's at the left end
// of the header. Each is drawn in the island's dark look, not as a light system tip.
TEST_F(IslandTransitions, HelpTextsStayInsideTheIsland) {
    settings->setToolTabIconMode(true);
    settings->setCalculatorEnabled(true);
    QQuickItem* root = showRoot(qml);
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    island().setHovering(true, Spring::liquid);
    time.step(1500ms);
    grab();
    auto* box = root->findChild<QQuickItem*>(QStringLiteral("island"));
    ASSERT_TRUE(box);
    const QRectF walls = sceneRect(box).adjusted(30, 0, -30, 0);

    const auto find = [&](const auto& self, QQuickItem* item, const QString& name) -> QQuickItem* {
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = self(self, child, name))
                return found;
        return nullptr;
    };
    QQuickItem* water = find(find, root, QStringLiteral("waterButton"));
    ASSERT_TRUE(water);
    QQuickItem* bluetooth = find(find, root, QStringLiteral("bluetoothButton"));
    ASSERT_TRUE(bluetooth);
    QQuickItem* tabs = root->findChild<QQuickItem*>(QStringLiteral("tabHeader"));
    ASSERT_TRUE(tabs && tabs->childItems().size() > 1);
    QQuickItem* firstTool = tabs->childItems().at(1); // after the nook's own button
    for (QQuickItem* control : {water, bluetooth, firstTool}) {
        SCOPED_TRACE(control->objectName().toStdString());
        const QPointF centre =
            control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
        QTest::mouseMove(window.get(), centre.toPoint());
        QObject* tip = nullptr;
        for (QObject* candidate : control->findChildren<QObject*>())
            if (candidate->inherits("QQuickToolTip"))
                tip = candidate;
        ASSERT_TRUE(tip) << "a help text";
        ASSERT_TRUE(QTest::qWaitFor([&] { return tip->property("opened").toBool(); }, 60000));
        auto* background = tip->property("background").value<QQuickItem*>();
        ASSERT_TRUE(background);
        const QImage frame = grab();
        const QRectF drawn = sceneRect(background);
        const qreal dpr = frame.width() / qreal(window->width());
        const QColor ground =
            frame.pixelColor((QPointF(drawn.left() + 3, drawn.center().y()) * dpr).toPoint());
        EXPECT_LT(ground.lightness(), 80)
            << "a light tip on the dark island: " << ground.name().toStdString();
        EXPECT_TRUE(walls.contains(drawn))
            << "help at " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "×"
            << drawn.height() << " leaves the walls " << walls.x() << "–" << walls.right();
        QTest::mouseMove(window.get(), QPoint(5, 500));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->property("visible").toBool(); }, 60000));
    }
    EXPECT_TRUE(qml.noWarnings());
}

} // namespace
} // namespace nimbrel::test
