// The X11 pointer monitor against a real X server, driven by xdotool. Built twice: at
// Qt's plain scale and with QT_SCALE_FACTOR=2, where positions must come out halved.

#include "platform/PointerMonitor/PointerMonitor.h"
#include "tests/platform/PointerMonitor/XdoTool.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

using namespace nimbrel;
using nimbrel::test::XdoTool;

namespace {

struct Seen {
    std::string signal;
    bool leftDown;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.signal << (s.leftDown ? "(down)" : "(up)");
}

QPointF qtLogical(QPoint native);

// Everything the monitor says, with the button state it reports while saying it.
class Recorder {
public:
    explicit Recorder(PointerMonitor& monitor) : m_monitor(monitor) {
        QObject::connect(&monitor, &PointerMonitor::moved, [this] { add("moved"); });
        QObject::connect(&monitor, &PointerMonitor::leftPressed, [this] { add("pressed"); });
        QObject::connect(&monitor, &PointerMonitor::leftDragged, [this] { add("dragged"); });
        QObject::connect(&monitor, &PointerMonitor::leftReleased, [this] { add("released"); });
    }
    const std::vector<Seen>& seen() const { return m_seen; }
    std::vector<QPointF> locations() const { return m_locations; }
    void clear() {
        m_seen.clear();
        m_locations.clear();
    }
    // Waits until `count` signals have arrived, then until the monitor has taken everything
    // the server sent before, so that extra signals would show. A one-pixel move marks the
    // end: the server hands events over in order, so whatever the steps before made comes
    // ahead of the marker's report. A move back puts the pointer where it was; neither
    // move's signals are kept.
    void waitFor(size_t count) {
        (void)QTest::qWaitFor([&] { return m_seen.size() >= count; }, 10000);
        const QPoint at = XdoTool::location();
        const int step = at.x() > 0 ? -1 : 1;
        const size_t before = m_seen.size();
        const auto reportAt = [&](QPoint where) -> std::optional<size_t> {
            for (size_t i = before; i < m_locations.size(); ++i) {
                if (m_locations[i] == qtLogical(where))
                    return i;
            }
            return std::nullopt;
        };
        std::optional<size_t> marker;
        if (XdoTool::moveBy(step, 0))
            (void)QTest::qWaitFor(
                [&] { return (marker = reportAt(at + QPoint(step, 0))).has_value(); }, 10000);
        EXPECT_TRUE(marker) << "the monitor never reported the marking move";
        if (XdoTool::moveBy(-step, 0))
            (void)QTest::qWaitFor([&] { return m_monitor.location() == qtLogical(at); }, 10000);
        const size_t keep = marker.value_or(before);
        m_seen.erase(m_seen.begin() + std::ptrdiff_t(keep), m_seen.end());
        m_locations.erase(m_locations.begin() + std::ptrdiff_t(keep), m_locations.end());
    }

private:
    void add(const char* signal) {
        m_seen.push_back({signal, m_monitor.leftButtonDown()});
        m_locations.push_back(m_monitor.location());
    }
    PointerMonitor& m_monitor;
    std::vector<Seen> m_seen;
    std::vector<QPointF> m_locations;
};

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// A second client of the X server, for what another application would do.
class OtherClient {
public:
    OtherClient() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_c); }
    bool ok() const { return !xcb_connection_has_error(m_c); }
    xcb_connection_t* connection() const { return m_c; }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root; }

private:
    xcb_connection_t* m_c;
};

// Where Qt puts a root-window position: each screen keeps its top-left corner and scales
// the distance from it. QCursor::pos() checks the same thing through Qt itself.
QPointF qtLogical(QPoint native) {
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        const QRect device(g.topLeft(), g.size() * screen->devicePixelRatio());
        if (device.contains(native))
            return QPointF(g.topLeft()) +
                   QPointF(native - g.topLeft()) / screen->devicePixelRatio();
    }
    return QPointF(native);
}

constexpr QPoint kStart(40, 40);

class PointerMonitorX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (XdoTool::path().isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        ASSERT_TRUE(XdoTool::run({"mouseup", "1"}));
        ASSERT_TRUE(XdoTool::placeAt(kStart.x(), kStart.y()));
        m_monitor = createX11PointerMonitor();
        ASSERT_NE(m_monitor, nullptr) << "no XInput 2 on this display";
        m_recorder = std::make_unique<Recorder>(*m_monitor);
    }
    void TearDown() override {
        if (!XdoTool::path().isEmpty())
            XdoTool::run({"mouseup", "1"});
    }

    std::unique_ptr<PointerMonitor> m_monitor;
    std::unique_ptr<Recorder> m_recorder;
};

TEST_F(PointerMonitorX11, MoveReportsThePositionInQtCoordinates) {
    EXPECT_EQ(m_monitor->location(), qtLogical(kStart)) << "the position at creation";
    QPoint at = kStart;
    // The second position lies on the second screen when there are two side by side.
    for (const QPoint target : {QPoint(300, 200), QPoint(1700, 300), QPoint(0, 0)}) {
        SCOPED_TRACE(testing::Message() << "to " << target.x() << "," << target.y());
        m_recorder->clear();
        ASSERT_TRUE(XdoTool::moveBy(target.x() - at.x(), target.y() - at.y()));
        at = target;
        m_recorder->waitFor(1);
        EXPECT_EQ(m_recorder->seen(), (std::vector<Seen>{{"moved", false}}));
        EXPECT_EQ(m_monitor->location(), qtLogical(target));
        EXPECT_EQ(m_monitor->location(), QPointF(QCursor::pos()));
    }
}

struct GestureCase {
    const char* name;
    std::vector<QStringList> steps; // xdotool command lines, run one after the other
    std::vector<Seen> expected;
};

void PrintTo(const GestureCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerGestures : public PointerMonitorX11,
                        public ::testing::WithParamInterface<GestureCase> {};

TEST_P(PointerGestures, GiveTheLeftButtonSignalsInOrder) {
    const GestureCase& c = GetParam();
    for (const QStringList& step : c.steps)
        ASSERT_TRUE(XdoTool::run(step)) << step.join(' ').toStdString();
    m_recorder->waitFor(c.expected.size());
    EXPECT_EQ(m_recorder->seen(), c.expected);
    EXPECT_FALSE(m_monitor->leftButtonDown());
}

INSTANTIATE_TEST_SUITE_P(
    X11, PointerGestures,
    ::testing::Values(
        // Press and release reach us in one burst; neither may be lost or merged.
        GestureCase{"Click", {{"click", "1"}}, {{"pressed", true}, {"released", false}}},
        GestureCase{"Drag",
                    {{"mousedown", "1"},
                     {"mousemove_relative", "--sync", "160", "110"},
                     {"mousemove_relative", "--sync", "60", "30"},
                     {"mouseup", "1"}},
                    {{"pressed", true}, {"dragged", true}, {"released", false}}},
        GestureCase{"MoveAfterDrag",
                    {{"mousedown", "1"},
                     {"mousemove_relative", "--sync", "50", "50"},
                     {"mouseup", "1"},
                     {"mousemove_relative", "--sync", "30", "30"}},
                    {{"pressed", true}, {"dragged", true}, {"released", false}, {"moved", false}}},
        GestureCase{"RightClick", {{"click", "3"}}, {}},
        GestureCase{"MiddleClick", {{"click", "2"}}, {}},
        // Wheel notches are buttons 4 and 5 and move nothing.
        GestureCase{"Wheel", {{"click", "4"}, {"click", "5"}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerMonitorX11, ABurstOfMotionGivesOneSignalAtTheFinalPosition) {
    QStringList burst;
    for (int i = 0; i < 30; ++i)
        burst << "mousemove_relative"
              << "10"
              << "5";
    ASSERT_TRUE(XdoTool::run(burst));
    const QPoint end = kStart + QPoint(300, 150);
    // Without turning the event loop, let every motion reach the monitor's socket: one pass
    // must then take them all.
    ASSERT_TRUE(XdoTool::waitUntilAt(end));
    m_recorder->waitFor(1);
    EXPECT_EQ(m_recorder->seen(), (std::vector<Seen>{{"moved", false}}));
    EXPECT_EQ(m_monitor->location(), qtLogical(end));
}

TEST_F(PointerMonitorX11, StaysSilentWhileThePointerRests) {
    m_recorder->waitFor(0);
    EXPECT_TRUE(m_recorder->seen().empty());
}

// A drag source grabs the pointer for the length of the drag; moves must still arrive.
TEST_F(PointerMonitorX11, HearsMovesWhileAnotherClientGrabsThePointer) {
    OtherClient other;
    ASSERT_TRUE(other.ok());
    std::unique_ptr<xcb_grab_pointer_reply_t, FreeDeleter> grab(xcb_grab_pointer_reply(
        other.connection(),
        xcb_grab_pointer(other.connection(), 0, other.root(),
                         XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_PRESS |
                             XCB_EVENT_MASK_BUTTON_RELEASE,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr));
    ASSERT_TRUE(grab && grab->status == XCB_GRAB_STATUS_SUCCESS);

    ASSERT_TRUE(XdoTool::run({"mousedown", "1"}));
    ASSERT_TRUE(XdoTool::moveBy(600, 320));
    ASSERT_TRUE(XdoTool::run({"mouseup", "1"}));
    m_recorder->waitFor(3);
    EXPECT_EQ(m_recorder->seen(),
              (std::vector<Seen>{{"pressed", true}, {"dragged", true}, {"released", false}}));
    const QPoint end = kStart + QPoint(600, 320);
    EXPECT_EQ(m_monitor->location(), qtLogical(end));
    xcb_ungrab_pointer(other.connection(), XCB_CURRENT_TIME);
    xcb_flush(other.connection());
}

// With the buttons swapped for a left hand, the device's third button is the left one.
TEST_F(PointerMonitorX11, FollowsALeftHandedButtonMapping) {
    OtherClient other;
    ASSERT_TRUE(other.ok());
    auto setMapping = [&](std::vector<uint8_t> map) {
        std::unique_ptr<xcb_set_pointer_mapping_reply_t, FreeDeleter> reply(
            xcb_set_pointer_mapping_reply(other.connection(),
                                          xcb_set_pointer_mapping(other.connection(),
                                                                  static_cast<uint8_t>(map.size()),
                                                                  map.data()),
                                          nullptr));
        return reply && reply->status == XCB_MAPPING_STATUS_SUCCESS;
    };
    std::unique_ptr<xcb_get_pointer_mapping_reply_t, FreeDeleter> original(
        xcb_get_pointer_mapping_reply(other.connection(),
                                      xcb_get_pointer_mapping(other.connection()), nullptr));
    ASSERT_TRUE(original);
    std::vector<uint8_t> leftHanded(xcb_get_pointer_mapping_map(original.get()),
                                    xcb_get_pointer_mapping_map(original.get()) +
                                        xcb_get_pointer_mapping_map_length(original.get()));
    ASSERT_GE(leftHanded.size(), 3u);
    const std::vector<uint8_t> restore = leftHanded;
    std::swap(leftHanded[0], leftHanded[2]);
    ASSERT_TRUE(setMapping(leftHanded));

    // The monitor learns of the change from the server, as it would at any time: the
    // server's notice of it reaches the monitor ahead of the clicks' events.
    ASSERT_TRUE(XdoTool::run({"click", "1"})); // now the right button: nothing
    ASSERT_TRUE(XdoTool::run({"click", "3"}));
    m_recorder->waitFor(2);
    EXPECT_EQ(m_recorder->seen(), (std::vector<Seen>{{"pressed", true}, {"released", false}}));
    EXPECT_TRUE(setMapping(restore));
}

} // namespace
