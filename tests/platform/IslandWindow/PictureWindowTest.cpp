// A PictureWindow against a real X server (Xvfb, no window manager): the pictures live on
// the server, showing one puts exactly its pixels in the window, and clipped, the window's
// bounding region follows each picture's opaque pixels; the frame player loops them by
// itself until stopped, and the window shows them itself where the player cannot. Built
// twice, at Qt's plain scale and with QT_SCALE_FACTOR=2, where the pictures have twice as
// many pixels each way.

#include "platform/IslandWindow/PictureWindow.h"
#include "platform/IslandWindow/FramePlayer.h"
#include "platform/IslandWindow/IslandWindowX11.h"
#include "tests/platform/IslandWindow/ServerPixels.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

using namespace nimbrel;

namespace {

QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QImage serverPixels(const QWindow& window) {
    return test::serverPixels(static_cast<xcb_window_t>(window.winId()));
}

int depthOf(const QWindow& window) {
    return test::windowDepth(static_cast<xcb_window_t>(window.winId()));
}

class PictureWindowOnX : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(islandwindow::isX11());
        m_window.setGeometry(QRect(40, 40, 40, 30));
        islandwindow::prepare(&m_window);
        m_window.create();
        m_device = (QSizeF(m_window.size()) * m_window.devicePixelRatio()).toSize();
    }
    // Waits for the server to show `expected` (the server takes requests in its own time).
    ::testing::AssertionResult shows(const QImage& expected) {
        const QImage want = test::asShown(expected, depthOf(m_window));
        QImage have;
        if (QTest::qWaitFor([&] { return (have = serverPixels(m_window)) == want; }, 3000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "first pixel " << std::hex << (have.isNull() ? 0u : have.pixel(0, 0))
               << ", expected " << want.pixel(0, 0);
    }

    PictureWindow m_window;
    QSize m_device;
};

TEST_F(PictureWindowOnX, ShowsEachPreparedPictureAndOneOffPictures) {
    const QImage red = filled(m_device, QColor(200, 30, 30));
    const QImage green = filled(m_device, QColor(30, 200, 30));
    const QImage halfBlue = filled(m_device, QColor(0, 0, 255, 128));
    m_window.setPictures({red, green, halfBlue});
    EXPECT_TRUE(m_window.serverSide());
    EXPECT_EQ(m_window.pictureCount(), 3);
    m_window.showPicture(1);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 60000));
    EXPECT_TRUE(shows(green));
    m_window.showPicture(0);
    EXPECT_TRUE(shows(red));
    m_window.showPicture(2);
    EXPECT_TRUE(shows(halfBlue));
    EXPECT_EQ(m_window.shownPicture(), 2);
    // Out of range: nothing changes.
    m_window.showPicture(3);
    EXPECT_EQ(m_window.shownPicture(), 2);

    // One-off pictures, one after another (they take turns in two spare pixmaps), and a
    // prepared one again.
    const QImage yellow = filled(m_device, QColor(220, 220, 0));
    const QImage white = filled(m_device, Qt::white);
    for (const QImage& once : {yellow, white, yellow}) {
        m_window.showImage(once);
        EXPECT_TRUE(shows(once));
    }
    EXPECT_EQ(m_window.shownPicture(), -1);
    m_window.showPicture(0);
    EXPECT_TRUE(shows(red));

    // Shown again after hiding, with the same picture.
    m_window.hide();
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 60000));
    EXPECT_TRUE(shows(red));
}

TEST_F(PictureWindowOnX, ClippedToEachPicturesOpaquePixels) {
    // Left half, then top half opaque; the rest clear.
    QImage left = filled(m_device, Qt::transparent), top = left;
    {
        QPainter p(&left);
        p.fillRect(QRect(0, 0, m_device.width() / 2, m_device.height()), Qt::red);
    }
    {
        QPainter p(&top);
        p.fillRect(QRect(0, 0, m_device.width(), m_device.height() / 2), Qt::blue);
    }
    // A second picture of the left half's shape in another colour: swapping to it keeps the
    // shape the window has.
    QImage leftAgain = filled(m_device, Qt::transparent);
    QPainter(&leftAgain).fillRect(QRect(0, 0, m_device.width() / 2, m_device.height()), Qt::green);
    m_window.setPictures({left, top, leftAgain});
    m_window.showPicture(0);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 60000));
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), std::nullopt);

    const QRegion leftHalf(0, 0, m_device.width() / 2, m_device.height());
    const QRegion topHalf(0, 0, m_device.width(), m_device.height() / 2);
    m_window.setClipped(true);
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), leftHalf);
    m_window.showPicture(1);
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), topHalf);
    m_window.showPicture(2);
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), leftHalf);
    m_window.showPicture(0);
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), leftHalf);
    EXPECT_TRUE(shows(left));
    m_window.showPicture(2);
    EXPECT_TRUE(shows(leftAgain));
    // A one-off picture of another shape, then a prepared one of the shape before it.
    m_window.showImage(top);
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), topHalf);
    m_window.showPicture(2);
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), leftHalf);
    // Unclipped and clipped again on the same picture: its shape comes back.
    m_window.setClipped(false);
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), std::nullopt);
    m_window.setClipped(true);
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), leftHalf);
    m_window.showImage(left);
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), leftHalf);
    // An entirely clear picture shows nothing at all.
    m_window.showImage(filled(m_device, Qt::transparent));
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), QRegion());

    m_window.setClipped(false);
    EXPECT_EQ(islandwindow::boundingRegion(&m_window), std::nullopt);
}

// Swapping pictures whose shapes uncover new parts of the window is painted by the server
// alone: no exposure comes back to wake the process. Watched on a connection of the test's
// own, which asks for the window's exposures too (the server tells every client that asks).
TEST_F(PictureWindowOnX, SwappingShapesSendsNoExposures) {
    QImage top = filled(m_device, Qt::transparent), bottom = top;
    QPainter(&top).fillRect(QRect(0, 0, m_device.width(), m_device.height() / 2), Qt::red);
    QPainter(&bottom).fillRect(QRect(0, m_device.height() / 2, m_device.width(), m_device.height()),
                               Qt::blue);
    m_window.setPictures({top, bottom});
    m_window.setClipped(true);
    m_window.showPicture(0);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 60000));

    xcb_connection_t* watch = xcb_connect(nullptr, nullptr);
    const uint32_t mask = XCB_EVENT_MASK_EXPOSURE;
    xcb_change_window_attributes(watch, static_cast<xcb_window_t>(m_window.winId()),
                                 XCB_CW_EVENT_MASK, &mask);
    // A round trip on each connection: the server has taken every request before it, and
    // every event it sent the watcher before the reply is read.
    auto sync = [](xcb_connection_t* c) {
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    };
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    sync(watch);
    for (int i = 1; i <= 6; ++i)
        m_window.showPicture(i % 2);
    sync(x11->connection());
    sync(watch);
    int exposures = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(watch)) {
        if ((event->response_type & 0x7f) == XCB_EXPOSE)
            ++exposures;
        free(event);
    }
    xcb_disconnect(watch);
    EXPECT_EQ(exposures, 0);
    EXPECT_TRUE(shows(top));
}

// Pictures of another size than the window's are drawn at its top left, never tiled.
TEST_F(PictureWindowOnX, APictureOfAnotherSizeIsNotTiled) {
    const QImage small = filled(m_device / 2, Qt::red);
    m_window.setPictures({small});
    m_window.showPicture(0);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 60000));
    QImage expected = filled(m_device, Qt::transparent);
    QPainter(&expected).drawImage(0, 0, small);
    EXPECT_TRUE(shows(expected));
}

// The pictures live on the server only as long as they are needed: clearing them, or the
// window going, leaves no pixmap behind (counted with the server's X-Resource extension).
TEST_F(PictureWindowOnX, PicturesLeaveTheServerWhenClearedOrWithTheWindow) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const auto client = static_cast<xcb_window_t>(m_window.winId());
    auto pixmaps = [&] {
        test::roundTrip(x11->connection());
        return test::serverPixmaps(client);
    };
    const std::optional<int> before = pixmaps();
    if (!before)
        GTEST_SKIP() << "the X server has no X-Resource extension";

    auto window = std::make_unique<PictureWindow>();
    window->setGeometry(QRect(100, 40, 40, 30));
    islandwindow::prepare(window.get());
    window->create();
    const std::optional<int> created = pixmaps();
    ASSERT_TRUE(created);
    QImage half = filled(m_device, Qt::transparent);
    QPainter(&half).fillRect(QRect(0, 0, m_device.width() / 2, m_device.height()), Qt::red);
    ASSERT_TRUE(window->setPictures({half, filled(m_device, Qt::blue), half}));
    window->setClipped(true);
    window->showPicture(0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 60000));
    window->showImage(filled(m_device, Qt::green));
    EXPECT_GE(pixmaps().value_or(0), *created + 3);

    window->clearPictures();
    EXPECT_EQ(window->pictureCount(), 0);
    EXPECT_EQ(pixmaps(), created);

    // Pictures again, some on show, and the window goes.
    ASSERT_TRUE(window->setPictures({half, half}));
    window->showPicture(1);
    window->showImage(half);
    EXPECT_GT(pixmaps().value_or(0), *created);
    window.reset();
    EXPECT_EQ(pixmaps(), before);
}

// The frame player loops the prepared pictures by itself from the one on show; stopped, it
// lets the window show its pictures itself again. Without a player program, or after one
// ended while playing the pictures held, the window does not play them (its owner shows them
// itself); a player that keeps ending is started only so many times.
TEST_F(PictureWindowOnX, TheFramePlayerLoopsThePicturesUntilStoppedAndIsStartedOnlySoOften) {
    using std::chrono::microseconds;
    using namespace std::chrono_literals;
    const QImage red = filled(m_device, QColor(200, 30, 30));
    const QImage green = filled(m_device, QColor(30, 200, 30));
    ASSERT_TRUE(m_window.setPictures({red, green}));
    m_window.showPicture(0);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 60000));
    EXPECT_TRUE(shows(red));

    m_window.setFramePlayerProgram(QString());
    EXPECT_FALSE(m_window.playPictures(1, 60s, {60s, 60s})) << "no player program";
    EXPECT_FALSE(m_window.playing());
    const QString program = FramePlayer::besideApplication();
    ASSERT_FALSE(program.isEmpty()) << "the frame player is built beside the tests";
    m_window.setFramePlayerProgram(program);

    // The picture on show now is shown at once, and stays until its time is up.
    ASSERT_TRUE(m_window.playPictures(1, 60s, {60s, 60s}));
    EXPECT_TRUE(m_window.playing());
    EXPECT_EQ(m_window.shownPicture(), -1) << "the player's to say";
    EXPECT_TRUE(shows(green));
    // Stopped, the window shows its own choice again.
    m_window.stopPlaying();
    EXPECT_FALSE(m_window.playing());
    m_window.showPicture(0);
    EXPECT_TRUE(shows(red));
    // A short loop goes round by itself.
    ASSERT_TRUE(m_window.playPictures(0, 50ms, {microseconds(100ms), microseconds(100ms)}));
    const QImage wantRed = test::asShown(red, depthOf(m_window));
    const QImage wantGreen = test::asShown(green, depthOf(m_window));
    std::set<int> seen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage have = serverPixels(m_window);
            if (have == wantRed)
                seen.insert(0);
            else if (have == wantGreen)
                seen.insert(1);
            return seen.size() == 2;
        },
        10000))
        << "the loop did not show both pictures";
    // Showing a picture stops the player first.
    m_window.showPicture(0);
    EXPECT_FALSE(m_window.playing());
    EXPECT_TRUE(shows(red));

    // A player that ends while playing: these pictures are not played again; new ones are,
    // by a new player, until the window has started kMaxPlayerStarts of them.
    std::set<qint64> players;
    for (int start = 0; start < PictureWindow::kMaxPlayerStarts; ++start) {
        ASSERT_TRUE(m_window.setPictures({red, green}));
        ASSERT_TRUE(m_window.playPictures(0, 60s, {60s, 60s})) << "start " << start;
        const qint64 player = m_window.framePlayerProcessId();
        ASSERT_NE(player, 0);
        players.insert(player);
        ASSERT_EQ(::kill(pid_t(player), SIGKILL), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window.playing(); }, 60000));
        EXPECT_FALSE(m_window.playPictures(0, 60s, {60s, 60s})) << "the lost player's pictures";
        m_window.showPicture(1);
        EXPECT_TRUE(shows(green)) << "the window shows them itself";
    }
    EXPECT_EQ(int(players.size()), PictureWindow::kMaxPlayerStarts);
    ASSERT_TRUE(m_window.setPictures({red, green}));
    EXPECT_FALSE(m_window.playPictures(0, 60s, {60s, 60s})) << "no start beyond the bound";
}

// The player program by itself: it ends at the end of its input, at a message it does not
// take, and at a play in windows its display does not have (the island then shows the
// frames itself).
TEST(FramePlayerProgram, EndsAtTheEndOfItsInputOrAtWhatItCannotPlay) {
    const QString program = FramePlayer::besideApplication();
    ASSERT_FALSE(program.isEmpty()) << "the frame player is built beside the tests";
    fp_message elsewhere{};
    elsewhere.type = FP_PLAY;
    elsewhere.window = 0x7ffffff0;
    elsewhere.child = 0x7ffffff1;
    elsewhere.count = 2;
    elsewhere.frames[0] = {0x7ffffff2, 0, 100000};
    elsewhere.frames[1] = {0x7ffffff3, 0, 100000};
    QByteArray play(FP_MAX_MESSAGE_BYTES, '\0');
    play.resize(qsizetype(
        fp_encode(&elsewhere, reinterpret_cast<uint8_t*>(play.data()), size_t(play.size()))));
    ASSERT_FALSE(play.isEmpty());
    struct Case {
        const char* name;
        QByteArray input;
        int exitCode;
    };
    for (const Case& c :
         {Case{"no input", {}, 0}, Case{"an unknown message", QByteArray("\x09\0\0\0", 4), 2},
          Case{"windows of another display", play, 3}}) {
        QProcess player;
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.start(program, {});
        ASSERT_TRUE(player.waitForStarted(60000)) << c.name;
        player.write(c.input);
        player.closeWriteChannel();
        ASSERT_TRUE(player.waitForFinished(60000)) << c.name;
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(player.exitCode(), c.exitCode) << c.name;
    }
}

} // namespace
