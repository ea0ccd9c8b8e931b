// The compositing manager's selection as the monitor sees it, against a real X server.
// The test plays the compositing manager: it takes _NET_WM_CM_S<screen> the way one does
// when it starts, and gives it up (or dies) the way one does when it ends.
#include "platform/IslandWindow/CompositorMonitor.h"
#include "tests/platform/IslandWindow/FakeCompositor.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace nimbrel;
using nimbrel::test::FakeCompositor;

namespace {

TEST(CompositorMonitorX11, FollowsTheSelectionBothWays) {
    const auto monitor = createX11CompositorMonitor();
    ASSERT_TRUE(monitor);
    ASSERT_FALSE(monitor->compositing()) << "a compositing manager runs on the test display";
    QSignalSpy changes(monitor.get(), &CompositorMonitor::compositingChanged);

    FakeCompositor compositor;
    compositor.start();
    ASSERT_TRUE(changes.wait(60000));
    EXPECT_TRUE(monitor->compositing());
    EXPECT_EQ(changes.takeFirst().at(0).toBool(), true);

    compositor.release();
    ASSERT_TRUE(changes.wait(60000));
    EXPECT_FALSE(monitor->compositing());

    compositor.start();
    ASSERT_TRUE(changes.wait(60000));
    compositor.quit(); // a crash: the server drops the selection with the client
    ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor->compositing(); }, 60000));
    EXPECT_EQ(changes.size(), 3);
}

// Started while a compositing manager already runs, it says so at once.
TEST(CompositorMonitorX11, ReadsTheOwnerAtStart) {
    FakeCompositor compositor;
    compositor.start();
    const auto monitor = createX11CompositorMonitor();
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(monitor->compositing());
}

} // namespace
