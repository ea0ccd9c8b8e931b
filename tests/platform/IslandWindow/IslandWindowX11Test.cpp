// The island window's X side against a real X server with no window manager, as under
// Xvfb. Built twice: at Qt's plain scale and with QT_SCALE_FACTOR=2, where the input region
// is given in logical pixels and must land on twice as many device pixels.

#include "platform/IslandWindow/IslandWindowX11.h"
#include "tests/platform/PointerMonitor/XdoTool.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace nimbrel;
using nimbrel::test::XdoTool;

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// Reads the server's view of a window, as xprop and xwininfo would, on a connection of
// the test's own.
class XView {
public:
    XView() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~XView() { xcb_disconnect(m_c); }
    xcb_connection_t* connection() const { return m_c; }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root; }

    xcb_atom_t atom(const char* name) const {
        XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    std::optional<std::vector<uint32_t>> property(xcb_window_t window, const char* name) const {
        XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, atom(name), XCB_ATOM_ANY, 0, 1024), nullptr));
        if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 32)
            return std::nullopt;
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        return std::vector<uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    int depth(xcb_window_t window) const {
        XcbPtr<xcb_get_geometry_reply_t> reply(
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr));
        return reply ? reply->depth : 0;
    }
    std::vector<QRect> shape(xcb_window_t window, xcb_shape_kind_t kind) const {
        XcbPtr<xcb_shape_get_rectangles_reply_t> reply(xcb_shape_get_rectangles_reply(
            m_c, xcb_shape_get_rectangles(m_c, window, kind), nullptr));
        std::vector<QRect> out;
        if (!reply)
            return out;
        const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply.get());
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
            out.emplace_back(r[i].x, r[i].y, r[i].width, r[i].height);
        std::sort(out.begin(), out.end(), [](const QRect& a, const QRect& b) {
            return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x());
        });
        return out;
    }

private:
    xcb_connection_t* m_c;
};

xcb_window_t xid(const QWindow& window) {
    return static_cast<xcb_window_t>(window.winId());
}

// Counts presses and keeps the window's answer to them.
class PressCounter : public QObject {
public:
    explicit PressCounter(QWindow& window) { window.installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

const QRect kIslandGeometry(200, 0, 400, 100);

class IslandWindowX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(islandwindow::isX11());
        m_island.setGeometry(kIslandGeometry);
        islandwindow::prepare(&m_island);
        m_island.create();
        islandwindow::applyHints(&m_island);
    }

    void showIsland() {
        m_island.show();
        islandwindow::applyHints(&m_island);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_island, 60000));
    }

    XView m_x;
    QWindow m_island;
};

bool containsAll(const std::vector<uint32_t>& have, const std::vector<uint32_t>& wanted) {
    return std::all_of(wanted.begin(), wanted.end(), [&](uint32_t a) {
        return std::find(have.begin(), have.end(), a) != have.end();
    });
}

TEST_F(IslandWindowX11, CarriesTheIslandHintsOnceShown) {
    showIsland();
    const xcb_window_t w = xid(m_island);

    EXPECT_EQ(m_x.property(w, "_NET_WM_WINDOW_TYPE"),
              std::vector<uint32_t>{m_x.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    const auto states = m_x.property(w, "_NET_WM_STATE");
    ASSERT_TRUE(states);
    EXPECT_TRUE(containsAll(
        *states, {m_x.atom("_NET_WM_STATE_ABOVE"), m_x.atom("_NET_WM_STATE_STICKY"),
                  m_x.atom("_NET_WM_STATE_SKIP_TASKBAR"), m_x.atom("_NET_WM_STATE_SKIP_PAGER")}));
    EXPECT_EQ(m_x.property(w, "_NET_WM_DESKTOP"), std::vector<uint32_t>{0xFFFFFFFFu});
    // An alpha channel: the island's corners and its opened panel's edges see through.
    EXPECT_EQ(m_x.depth(w), 32);
    // Motif hints: flags, functions, decorations, ... with "decorations" given and none.
    const auto motif = m_x.property(w, "_MOTIF_WM_HINTS");
    ASSERT_TRUE(motif && motif->size() >= 3);
    EXPECT_TRUE((*motif)[0] & 2u);
    EXPECT_EQ((*motif)[2], 0u);
    // Not transient for the application: some window managers hide transient utility
    // windows while another application is active.
    EXPECT_FALSE(m_x.property(w, "WM_TRANSIENT_FOR"));
}

// A window manager removes a withdrawn window's states; showing the island again must
// put them back before the window is mapped, with no call from the caller.
TEST_F(IslandWindowX11, HintsReturnWhenShownAgain) {
    showIsland();
    m_island.hide();
    xcb_delete_property(m_x.connection(), xid(m_island), m_x.atom("_NET_WM_STATE"));
    xcb_delete_property(m_x.connection(), xid(m_island), m_x.atom("_NET_WM_DESKTOP"));
    // A round trip: the server has removed them before the island is shown again.
    XcbPtr<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(
        m_x.connection(), xcb_get_input_focus(m_x.connection()), nullptr));
    ASSERT_TRUE(sync);

    m_island.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_island, 60000));
    const auto states = m_x.property(xid(m_island), "_NET_WM_STATE");
    ASSERT_TRUE(states);
    EXPECT_TRUE(containsAll(
        *states, {m_x.atom("_NET_WM_STATE_STICKY"), m_x.atom("_NET_WM_STATE_SKIP_TASKBAR")}));
    EXPECT_EQ(m_x.property(xid(m_island), "_NET_WM_DESKTOP"), std::vector<uint32_t>{0xFFFFFFFFu});
}

// Once the island is on screen, its states are requests to the window manager: client
// messages to the root window, which a window manager (here: the test) receives.
TEST_F(IslandWindowX11, AsksTheWindowManagerOnceShown) {
    showIsland();
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_x.connection(), m_x.root(), XCB_CW_EVENT_MASK, &mask);
    XcbPtr<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(
        m_x.connection(), xcb_get_input_focus(m_x.connection()), nullptr));

    islandwindow::applyHints(&m_island);

    std::vector<std::vector<uint32_t>> messages; // type, data...
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            while (XcbPtr<xcb_generic_event_t> e{xcb_poll_for_event(m_x.connection())}) {
                if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                    continue;
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e.get());
                if (m->window != xid(m_island) || m->format != 32)
                    continue;
                std::vector<uint32_t> message{m->type};
                message.insert(message.end(), m->data.data32, m->data.data32 + 5);
                messages.push_back(message);
            }
            return messages.size() >= 3;
        },
        60000));
    const uint32_t state = m_x.atom("_NET_WM_STATE");
    const uint32_t add = 1;
    const uint32_t application = 1;
    EXPECT_EQ(messages[0],
              (std::vector<uint32_t>{state, add, m_x.atom("_NET_WM_STATE_ABOVE"),
                                     m_x.atom("_NET_WM_STATE_STICKY"), application, 0}));
    EXPECT_EQ(messages[1],
              (std::vector<uint32_t>{state, add, m_x.atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                     m_x.atom("_NET_WM_STATE_SKIP_PAGER"), application, 0}));
    EXPECT_EQ(messages[2], (std::vector<uint32_t>{m_x.atom("_NET_WM_DESKTOP"), 0xFFFFFFFFu,
                                                  application, 0, 0, 0}));
}

struct RegionCase {
    const char* name;
    QRegion region;
};

void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << c.name;
}

class IslandInputRegion : public IslandWindowX11,
                          public ::testing::WithParamInterface<RegionCase> {};

TEST_P(IslandInputRegion, ReachesTheServerInDevicePixels) {
    showIsland();
    const QRegion& region = GetParam().region;
    islandwindow::setInputRegion(&m_island, region);

    EXPECT_EQ(islandwindow::inputRegion(&m_island), region);
    const qreal dpr = m_island.devicePixelRatio();
    std::vector<QRect> native;
    for (const QRect& r : region)
        native.emplace_back(r.topLeft() * dpr, r.size() * dpr);
    std::sort(native.begin(), native.end(), [](const QRect& a, const QRect& b) {
        return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x());
    });
    EXPECT_EQ(m_x.shape(xid(m_island), XCB_SHAPE_SK_INPUT), native);
    // Only input is shaped: the window still draws over all of itself.
    EXPECT_EQ(m_x.shape(xid(m_island), XCB_SHAPE_SK_BOUNDING),
              std::vector<QRect>{QRect(QPoint(0, 0), m_island.size() * dpr)});
}

INSTANTIATE_TEST_SUITE_P(Regions, IslandInputRegion,
                         ::testing::Values(RegionCase{"ClickThrough", QRegion()},
                                           RegionCase{"NotchStrip", QRegion(100, 0, 200, 32)},
                                           // An opened island: a wide panel over a narrower strip.
                                           RegionCase{"Panel", QRegion(100, 0, 200, 32) +
                                                                   QRegion(20, 32, 360, 60)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClickCase {
    const char* name;
    QRegion region;
    QPoint at; // in the island's coordinates
    bool islandGetsIt;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class IslandClicks : public IslandWindowX11, public ::testing::WithParamInterface<ClickCase> {
protected:
    void SetUp() override {
        IslandWindowX11::SetUp();
        if (XdoTool::path().isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        // An ordinary application's window right under the island.
        m_below.setGeometry(kIslandGeometry);
        m_below.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_below, 60000));
    }

    bool clickAt(QPoint inIsland) {
        const QPoint native = m_island.mapToGlobal(inIsland) * m_island.devicePixelRatio();
        return XdoTool::placeAt(native.x(), native.y()) && XdoTool::run({"click", "1"});
    }

    QWindow m_below;
};

TEST_P(IslandClicks, GoToTheIslandOnlyInsideItsInputRegion) {
    const ClickCase& c = GetParam();
    showIsland();
    m_island.raise();
    islandwindow::setInputRegion(&m_island, c.region);
    PressCounter island(m_island);
    PressCounter below(m_below);

    ASSERT_TRUE(clickAt(c.at));
    ASSERT_TRUE(QTest::qWaitFor([&] { return island.presses + below.presses > 0; }, 60000));
    QTest::qWait(50);
    EXPECT_EQ(island.presses, c.islandGetsIt ? 1 : 0);
    EXPECT_EQ(below.presses, c.islandGetsIt ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    X11, IslandClicks,
    ::testing::Values(ClickCase{"ClickThroughWindow", QRegion(), {200, 20}, false},
                      ClickCase{"InsideTheRegion", QRegion(100, 0, 200, 32), {200, 20}, true},
                      ClickCase{"OutsideTheRegion", QRegion(100, 0, 200, 32), {200, 60}, false},
                      ClickCase{"LastPixelOfTheRegion", QRegion(100, 0, 200, 32), {299, 31}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a compositing manager the window clips itself: outside the bounding region the
// desktop shows and clicks go below, whatever the input region says. Cleared, the whole
// window draws again.
TEST_F(IslandClicks, BoundingRegionClipsDrawingAndInput) {
    showIsland();
    m_island.raise();
    islandwindow::setInputRegion(&m_island, QRegion(0, 0, 400, 100));
    const qreal dpr = m_island.devicePixelRatio();
    const QRegion clip(QRect(QPoint(100, 0) * dpr, QSize(200, 32) * dpr));
    EXPECT_EQ(islandwindow::boundingRegion(&m_island), std::nullopt);
    islandwindow::setBoundingRegion(&m_island, clip);
    EXPECT_EQ(islandwindow::boundingRegion(&m_island), clip);

    PressCounter island(m_island);
    PressCounter below(m_below);
    ASSERT_TRUE(clickAt({200, 60}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return below.presses == 1; }, 60000));
    ASSERT_TRUE(clickAt({200, 20}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return island.presses == 1; }, 60000));
    EXPECT_EQ(below.presses, 1);

    islandwindow::setBoundingRegion(&m_island, std::nullopt);
    EXPECT_EQ(islandwindow::boundingRegion(&m_island), std::nullopt);
    EXPECT_EQ(m_x.shape(xid(m_island), XCB_SHAPE_SK_BOUNDING),
              std::vector<QRect>{QRect(QPoint(0, 0), m_island.size() * dpr)});
    // Shaped before it is ever shown, too.
    QWindow fresh;
    islandwindow::prepare(&fresh);
    fresh.create();
    islandwindow::setBoundingRegion(&fresh, clip);
    EXPECT_EQ(islandwindow::boundingRegion(&fresh), clip);
}

// Text fields on the island need keyboard focus: a click on the island gets it, even with
// no window manager to hand it over. Merely passing over the island must not take it from
// the application the user types in.
TEST_F(IslandWindowX11, TakesTheFocusWhenClicked) {
    if (XdoTool::path().isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    showIsland();
    islandwindow::setInputRegion(&m_island, QRegion(0, 0, 400, 100));
    ASSERT_FALSE(m_island.isActive());

    const QPoint native = m_island.mapToGlobal(QPoint(50, 50)) * m_island.devicePixelRatio();
    ASSERT_TRUE(XdoTool::placeAt(native.x(), native.y()));
    QTest::qWait(500);
    EXPECT_FALSE(m_island.isActive()) << "hover alone";
    ASSERT_TRUE(XdoTool::run({"click", "1"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_island.isActive(); }, 60000));
}

} // namespace
