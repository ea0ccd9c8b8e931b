// The settings window and the island that start-up makes, as real windows on one X display
// (no window manager: windows stack as the program asks). Opening settings from the open
// island's gear closes the island instead of leaving it open under the window, and a peek
// that the settings window itself asks for (the water reminder's test) comes up above it.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "app/Island/State/ScreenNotch.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/NotchWindow.h"
#include "tests/support/StartupFixture.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace nimbrel {
namespace {

// The top-level windows of the display, bottom to top.
QList<xcb_window_t> stackingOrder() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr), &std::free);
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return QList<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

// Whether `upper` is stacked above `lower`.
bool above(const QWindow& upper, const QWindow& lower) {
    xcb_flush(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
    const QList<xcb_window_t> order = stackingOrder();
    const qsizetype u = order.indexOf(xcb_window_t(upper.winId()));
    const qsizetype l = order.indexOf(xcb_window_t(lower.winId()));
    return u >= 0 && l >= 0 && u > l;
}

class SettingsOverIsland : public test::StartupFixture {};

TEST_F(SettingsOverIsland, TheGearClosesTheIslandAndAPeekComesUpAboveTheWindow) {
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        GTEST_SKIP() << "needs an X display";
    // The first-run welcome would hold the island open.
    defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    ASSERT_FALSE(delegate.notch()->notches().empty());
    ScreenNotch& island = *delegate.notch()->notches().front();
    auto* notchWindow = dynamic_cast<NotchWindow*>(island.window());
    ASSERT_TRUE(notchWindow);
    QQuickWindow* islandWindow = notchWindow->quickWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(islandWindow, 60000));
    ASSERT_FALSE(islandWindow->contentItem()->childItems().isEmpty());
    QObject* view =
        islandWindow->contentItem()->childItems().front()->property("view").value<QObject*>();
    ASSERT_TRUE(view);

    // The pointer opened the island; its gear asks for the settings.
    island.setHovering(true, IslandSpring::Kind::liquid);
    ASSERT_TRUE(view->property("open").toBool());
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "openSettings"));
    QQuickView* settingsWindow = delegate.settingsWindow()->window();
    ASSERT_TRUE(settingsWindow && QTest::qWaitForWindowExposed(settingsWindow, 60000));
    EXPECT_FALSE(island.hovering());
    EXPECT_FALSE(view->property("open").toBool()) << "the island closed under the window";
    ASSERT_TRUE(QTest::qWaitFor([&] { return above(*settingsWindow, *islandWindow); }, 60000))
        << "the settings window came up over the island";

    // The water pane's test button asks for a peek: it shows above the settings window.
    settings->setWaterTestPing(settings->waterTestPing() + 1);
    EXPECT_TRUE(view->property("peekShows").toBool());
    EXPECT_EQ(view->property("pane").toString(), QStringLiteral("waterPeek"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return above(*islandWindow, *settingsWindow); }, 60000))
        << "the peek stayed hidden behind the settings window";
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
