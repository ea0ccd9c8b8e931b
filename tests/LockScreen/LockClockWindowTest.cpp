// The clock inside a window another client owns, as a screen locker hands it over: the
// window followed on its own X connection (size, resizes, its end), and the session that
// draws LockScreenView into it and ends with it without writing the settings.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/RendererChoice.h"
#include "app/LockScreen/LockClock.h"
#include "app/LockScreen/SaverWindow.h"
#include "platform/Storage/Paths.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// A plain window of another X client: the stand-in for the locker's saver window.
class ForeignWindow {
public:
    explicit ForeignWindow(QSize size) : m_c(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const std::uint32_t values[] = {screen->white_pixel};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0,
                          std::uint16_t(size.width()), std::uint16_t(size.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                          values);
        xcb_map_window(m_c, m_window);
        sync();
    }
    ~ForeignWindow() { xcb_disconnect(m_c); }

    std::uint32_t id() const { return m_window; }
    void resize(QSize size) {
        const std::uint32_t values[] = {std::uint32_t(size.width()), std::uint32_t(size.height())};
        xcb_configure_window(m_c, m_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        sync();
    }
    void destroy() {
        xcb_destroy_window(m_c, m_window);
        sync();
    }

private:
    // Waits until the server has handled every request so far.
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t* m_c;
    std::uint32_t m_window = 0;
};

TEST(SaverWindowWatch, FollowsTheSizeAndTheEndOfAnotherClientsWindow) {
    ForeignWindow window({320, 200});
    auto watch = SaverWindowWatch::open(window.id());
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->size(), QSize(320, 200));

    QSignalSpy resized(watch.get(), &SaverWindowWatch::resized);
    window.resize({400, 250});
    ASSERT_TRUE(resized.wait(60000));
    EXPECT_EQ(resized.last().at(0).toSize(), QSize(400, 250));
    EXPECT_EQ(watch->size(), QSize(400, 250));

    QSignalSpy gone(watch.get(), &SaverWindowWatch::gone);
    window.destroy();
    ASSERT_TRUE(gone.wait(60000));
    EXPECT_EQ(gone.size(), 1);
}

TEST(SaverWindowWatch, AWindowThatDoesNotExistIsNotOpened) {
    ForeignWindow window({50, 50});
    const std::uint32_t id = window.id();
    window.destroy();
    EXPECT_FALSE(SaverWindowWatch::open(id));
}

TEST(LockClockSession, DrawsTheClockInsideTheWindowAndEndsWithIt) {
    const test::TempHome home;
    // As `Nimbrel --lock-clock` does before its first window. Mesa's software rasteriser (what
    // OpenGL is on this display) corrupted the heap when the window went away under a frame.
    const RendererDecision renderer = prepareIslandRenderer(nullptr);
    ForeignWindow window({480, 300});
    QQmlEngine engine;
    LockClockSession session(engine);
    ASSERT_EQ(session.start(QByteArray::number(window.id())), LockClockSession::Status::running);

    QQuickView* view = session.view();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->parent());
    EXPECT_EQ(view->parent()->winId(), WId(window.id()));
    EXPECT_EQ(view->size(), QSize(480, 300));
    ASSERT_TRUE(view->rootObject());
    EXPECT_FALSE(view->rootObject()->property("preview").toBool());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view, 60000));
    if (renderer.renderer == Renderer::Software) {
        EXPECT_EQ(view->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    }

    // The locker gives its window another size (a screen changed): the clock follows.
    window.resize({600, 360});
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->size() == QSize(600, 360); }, 60000));

    QSignalSpy finished(&session, &LockClockSession::finished);
    window.destroy();
    ASSERT_TRUE(finished.wait(60000));
    // Nothing of the user's was written.
    EXPECT_FALSE(QFileInfo::exists(Paths::current().defaultsFile()));
    EXPECT_TRUE(
        QDir(home.configHome()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(LockClockSession, RefusesABadIdAndAMissingWindow) {
    const test::TempHome home;
    QQmlEngine engine;
    EXPECT_EQ(LockClockSession(engine).start("0x12;true"), LockClockSession::Status::badWindowId);
    EXPECT_EQ(LockClockSession(engine).start(""), LockClockSession::Status::badWindowId);
    ForeignWindow window({50, 50});
    const QByteArray id = QByteArray::number(window.id());
    window.destroy();
    EXPECT_EQ(LockClockSession(engine).start(id), LockClockSession::Status::noWindow);
}

} // namespace
} // namespace nimbrel
