/*
 * Takes a window through prepare, create, hints and regions on a Qt platform other than X11,
 * checking that only the Qt-level settings take hold.
 */
#include "platform/IslandWindow/CompositorMonitor.h"
#include "platform/IslandWindow/DragPasteboard.h"
#include "platform/IslandWindow/IslandWindowX11.h"

#include <gtest/gtest.h>

#include <QWindow>

using namespace nimbrel;

namespace {

// Off X11 the island still gets its Qt-level flags; nothing else happens and nothing fails.
TEST(IslandWindowOffscreen, DoesNothingButTheQtFlags) {
    // Fatal, since the expectations below hold only off X11.
    ASSERT_FALSE(islandwindow::isX11());
    QWindow window;
    islandwindow::prepare(&window);
    EXPECT_TRUE(window.flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.format().alphaBufferSize(), 8);
    window.create();
    islandwindow::applyHints(&window);
    islandwindow::setInputRegion(&window, QRegion(0, 0, 10, 10));
    // The 10x10 region just set is not remembered.
    EXPECT_TRUE(islandwindow::inputRegion(&window).isEmpty());
    islandwindow::setBoundingRegion(&window, QRegion(0, 0, 10, 10));
    // nullopt means unclipped, whereas an empty QRegion would mean nothing shows.
    EXPECT_EQ(islandwindow::boundingRegion(&window), std::nullopt);
    EXPECT_EQ(createX11DragPasteboard(), nullptr);
    EXPECT_EQ(createX11CompositorMonitor(), nullptr);
}

} // namespace
