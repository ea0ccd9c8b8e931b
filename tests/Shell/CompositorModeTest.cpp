// Which island windows clip themselves to the island's outline: all of them while no
// compositing manager runs, none while one does, switching live and across rebuilds.
#include "tests/Shell/ShellFixture.h"

#include "platform/IslandWindow/FakeCompositorMonitor.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace nimbrel::test {
namespace {

const QString kClippedLine = QStringLiteral(
    "Island: no compositing manager; each island window is clipped to the island's outline "
    "(hard edges)");
const QString kSoftLine = QStringLiteral("Island: drawn with transparency (soft edges)");

class CompositorModeTest : public ShellFixture {
protected:
    CompositorModeTest() {
        screens.setScreens({mainScreen(), rightScreen()});
        compositor = &m_compositor;
    }
    bool allClipped(bool clipped) {
        for (const auto& notch : controller().notches())
            if (notch->window()->clipsToIsland() != clipped)
                return false;
        return !controller().notches().empty();
    }

    FakeCompositorMonitor m_compositor{false};
};

TEST_F(CompositorModeTest, WindowsClipWhileNoCompositorRuns) {
    LogCapture log({QStringLiteral("nimbrel.shell")}, QtInfoMsg);
    EXPECT_TRUE(allClipped(true));
    EXPECT_TRUE(controller().clipsToOutline());
    EXPECT_EQ(log.count(kClippedLine), 1);

    m_compositor.setCompositing(true);
    EXPECT_TRUE(allClipped(false));
    EXPECT_EQ(log.count(kSoftLine), 1);

    // New islands after a change of screens take the current mode.
    screens.setScreens({mainScreen()});
    EXPECT_TRUE(allClipped(false));
    m_compositor.setCompositing(false);
    EXPECT_TRUE(allClipped(true));
    screens.setScreens({mainScreen(), rightScreen()});
    EXPECT_TRUE(allClipped(true));
    EXPECT_EQ(log.count(kClippedLine), 2);
}

// Windows are clipped before they are ever shown, so no black slab flashes at start.
TEST_F(CompositorModeTest, ClippedBeforeFirstShown) {
    controller();
    ASSERT_EQ(windows.size(), 2u);
    for (FakeIslandWindow* window : windows) {
        EXPECT_GT(window->shows, 0);
        EXPECT_TRUE(window->clippedAtFirstShow);
    }
}

TEST_F(ShellFixture, WithoutAMonitorNoWindowClips) {
    EXPECT_FALSE(controller().clipsToOutline());
    EXPECT_FALSE(windowOf().clipsToIsland());
}

} // namespace
} // namespace nimbrel::test
