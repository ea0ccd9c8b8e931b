/*
 * Makes a Qt window a dock-like overlay on an X server, speaking XCB over Qt's own connection.
 * Hints are written as properties while the window is hidden and sent as requests to the window
 * manager once it is visible; an event filter repeats the direct write when a Show event arrives.
 * Shape calls set and read back two regions: the input region is converted between logical and
 * device pixels, the bounding region stays in device pixels. The setters warn when the native
 * window does not exist yet, whereas the getters quietly return an empty value. The windows share
 * one table of interned atoms.
 */
#include "platform/IslandWindow/IslandWindowX11.h"

#include "platform/IslandWindow/IslandWindowLog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace nimbrel::islandwindow {

namespace {

// XCB allocates replies with malloc and leaves them to the caller, so they must go back through
// free, not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;
constexpr xcb_window_t kNoWindow = XCB_WINDOW_NONE;
constexpr uint32_t kAllDesktops = 0xFFFFFFFF;
// EWMH client messages: add a state; the request comes from an ordinary application.
constexpr uint32_t kNetWmStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;

// Null before the application object exists or when Qt does not run on X11. The connection belongs
// to Qt and must not be closed here.
xcb_connection_t* qtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The values index both kAtomNames and the table from atoms(), so a new entry needs its name at
// the same position in that list. AtomCount has to stay last, because it sizes the arrays.
enum Atom {
    NetWmState,
    NetWmStateAbove,
    NetWmStateSticky,
    NetWmStateSkipTaskbar,
    NetWmStateSkipPager,
    NetWmDesktop,
    NetWmWindowType,
    NetWmWindowTypeDock,
    AtomCount
};

// Keep the order of the enum. A name left out would still compile, but would leave a null pointer
// at the end for strlen() to read.
constexpr std::array<const char*, AtomCount> kAtomNames = {
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_STICKY",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_DESKTOP",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DOCK",
};

// Interned once: atoms live as long as the server, and the island's windows all share
// Qt's one connection.
const std::array<xcb_atom_t, AtomCount>& atoms(xcb_connection_t* c) {
    static std::array<xcb_atom_t, AtomCount> table{};
    static bool ready = false;
    if (ready)
        return table;
    // Every request is queued before the first reply is awaited, so the whole table costs about
    // one round trip instead of one per atom.
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (int i = 0; i < AtomCount; ++i)
        cookies[i] =
            xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(kAtomNames[i])), kAtomNames[i]);
    bool all = true;
    for (int i = 0; i < AtomCount; ++i) {
        XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        // The requests pass 0 for only_if_exists, so the server creates names it has not seen and
        // kNoAtom appears here only when a request failed.
        table[i] = reply ? reply->atom : kNoAtom;
        all = all && reply;
    }
    // After a failure the table is returned with gaps, and the next call interns all the names
    // again.
    ready = all;
    return table;
}

// Asks for the geometry only because its reply names the root window. This waits for the server,
// and gives kNoWindow when the window no longer exists.
xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    XcbPtr<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return reply ? reply->root : kNoWindow;
}

// The island's states, added to whatever else the property holds (Qt merges its own the
// same way when it maps the window).
void writeStateProperty(xcb_connection_t* c, xcb_window_t window,
                        const std::array<xcb_atom_t, AtomCount>& a) {
    std::vector<xcb_atom_t> states;
    // The length is counted in 32-bit units, so this reads up to 1024 atoms.
    XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, a[NetWmState], XCB_ATOM_ATOM, 0, 1024), nullptr));
    // A property that was never set comes back with another type and format 0, and the list then
    // starts out empty.
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
        states.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    // Appends just the missing states, so calling this again does not make the property grow. If
    // it already holds "above", three atoms are added.
    for (Atom wanted :
         {NetWmStateAbove, NetWmStateSticky, NetWmStateSkipTaskbar, NetWmStateSkipPager}) {
        if (std::find(states.begin(), states.end(), a[wanted]) == states.end())
            states.push_back(a[wanted]);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, a[NetWmState], XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
}

void writeTypeAndDesktop(xcb_connection_t* c, xcb_window_t window,
                         const std::array<xcb_atom_t, AtomCount>& a) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, a[NetWmWindowType], XCB_ATOM_ATOM, 32, 1,
                        &a[NetWmWindowTypeDock]);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, a[NetWmDesktop], XCB_ATOM_CARDINAL, 32, 1,
                        &kAllDesktops);
}

// Requests go to the root window with the two substructure masks, because that is where a window
// manager listens; `window` inside the event says which window is meant.
void sendToWindowManager(xcb_connection_t* c, xcb_window_t root, xcb_window_t window,
                         xcb_atom_t type, std::array<uint32_t, 5> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    // xcb_send_event() reads exactly 32 bytes, the size of this structure.
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// Before the window is mapped the properties are the window's own to write; window
// managers read them when the window is mapped.
void writeHints(xcb_connection_t* c, xcb_window_t window) {
    const auto& a = atoms(c);
    writeTypeAndDesktop(c, window, a);
    writeStateProperty(c, window, a);
    xcb_flush(c);
}

// Once mapped, the window manager owns _NET_WM_STATE and _NET_WM_DESKTOP: changes are
// requests to it. Without a window manager nobody clears the properties written before
// mapping, so they still hold.
void requestHints(xcb_connection_t* c, xcb_window_t window) {
    const auto& a = atoms(c);
    const xcb_window_t root = rootOf(c, window);
    // The root is the address of the messages below; without it there is nobody to ask.
    if (root == XCB_WINDOW_NONE)
        return;
    // The window type stays the client's own property after mapping, so it is written directly
    // rather than requested.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, a[NetWmWindowType], XCB_ATOM_ATOM, 32, 1,
                        &a[NetWmWindowTypeDock]);
    // One _NET_WM_STATE message has room for two states, so the four states take two messages.
    sendToWindowManager(
        c, root, window, a[NetWmState],
        {kNetWmStateAdd, a[NetWmStateAbove], a[NetWmStateSticky], kSourceApplication, 0});
    sendToWindowManager(
        c, root, window, a[NetWmState],
        {kNetWmStateAdd, a[NetWmStateSkipTaskbar], a[NetWmStateSkipPager], kSourceApplication, 0});
    sendToWindowManager(c, root, window, a[NetWmDesktop],
                        {kAllDesktops, kSourceApplication, 0, 0, 0});
    xcb_flush(c);
}

// XCB caches the answer: the first call may wait for the server, later ones do not. The reply
// belongs to XCB and must not be freed, which is why it is not held in an XcbPtr.
bool hasShape(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    return shape && shape->present;
}

// X rectangles hold 16-bit numbers. Clamping turns 40000 into 32767, where a bare cast would wrap
// it to -25536, on the other side of the window.
int16_t clampCoordinate(qint64 v) {
    return static_cast<int16_t>(std::clamp<qint64>(v, INT16_MIN, INT16_MAX));
}
// Also turns a negative length into 0, where a cast to an unsigned type would make it huge.
uint16_t clampLength(qint64 v) {
    return static_cast<uint16_t>(std::clamp<qint64>(v, 0, UINT16_MAX));
}

// Grows outwards at fractional ratios, so no logical pixel of the region loses input.
xcb_rectangle_t toNative(const QRect& r, qreal dpr) {
    // With left 1, width 3 and ratio 1.5 the edges are 1.5 and 6, which become 1 and 6: a native
    // width of 5. The far edges are computed from left plus width because QRect::right() is one
    // less than that.
    const qint64 left = static_cast<qint64>(std::floor(r.left() * dpr));
    const qint64 top = static_cast<qint64>(std::floor(r.top() * dpr));
    const qint64 right = static_cast<qint64>(std::ceil((r.left() + r.width()) * dpr));
    const qint64 bottom = static_cast<qint64>(std::ceil((r.top() + r.height()) * dpr));
    return {clampCoordinate(left), clampCoordinate(top), clampLength(right - left),
            clampLength(bottom - top)};
}

// Rounds the edges and derives the size from them, so rectangles that touch still touch
// afterwards. The native x 1, width 5 at ratio 1.5 gives edges 0.67 and 4, rounded to 1 and 4,
// which is the logical left 1, width 3 again.
QRect toLogical(const xcb_rectangle_t& r, qreal dpr) {
    const int left = qRound(r.x / dpr);
    const int top = qRound(r.y / dpr);
    const int right = qRound((r.x + r.width) / dpr);
    const int bottom = qRound((r.y + r.height) / dpr);
    return QRect(left, top, right - left, bottom - top);
}

// Rewrites the hints whenever the window is about to be mapped again: a window manager
// drops a withdrawn window's states, and Qt maps the window after this event.
class IslandWindowHelper final : public QObject {
public:
    // As a child of the window the helper is deleted along with it, so m_window needs no separate
    // guard.
    explicit IslandWindowHelper(QWindow* window) : QObject(window), m_window(window) {
        setObjectName(QStringLiteral("nimbrel-island-window-helper"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show) {
            // The handle is checked first because winId() would create the native window as a side
            // effect.
            if (xcb_connection_t* c = qtConnection(); c && m_window->handle())
                writeHints(c, static_cast<xcb_window_t>(m_window->winId()));
        }
        // The event is only observed; returning true would keep the window from handling its own
        // Show.
        return false;
    }

private:
    QWindow* m_window;
};

// Gives the X id without ever creating the window: winId() alone would do so, possibly before the
// caller has finished preparing it. `operation` names the caller's step in the warning.
xcb_window_t createdWindow(QWindow* window, const char* operation) {
    if (!window->handle()) {
        qCWarning(lcIslandWindow, "⚠️ Island window: %s before the window was created",
                  operation);
        return XCB_WINDOW_NONE;
    }
    return static_cast<xcb_window_t>(window->winId());
}

} // namespace

// Paints the shape once into an 8-bit coverage image and reads back only the rows that the corners
// touch; the rows between them are added as one full-width rectangle.
QRegion roundedRectRegion(QSize size, qreal radius) {
    if (size.isEmpty())
        return {};
    // The radius can be at most half the shorter side: for 20 × 10 pixels a radius of 8 becomes 5.
    // A negative one becomes 0 and takes the plain rectangle below.
    const qreal r = std::clamp(radius, 0.0, std::min(size.width(), size.height()) / 2.0);
    if (r <= 0)
        return QRegion(QRect(QPoint(0, 0), size));
    // The shape as an antialiased painter draws it; a pixel belongs to the region when the
    // shape covers at least half of it, so the cut keeps what shows and drops what would
    // show dark against a missing alpha channel.
    QImage coverage(size, QImage::Format_Alpha8);
    // A new QImage holds uninitialized memory, and stray values would count as coverage.
    coverage.fill(0);
    {
        // The inner scope ends the painter before the rows are read.
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), r, r);
        painter.fillPath(path, Qt::black);
    }
    QRegion region;
    // Rounded up, so that a partly curved row is measured too: a radius of 4.2 means 5 rows at the
    // top and 5 at the bottom.
    const int cornerRows = std::min(int(std::ceil(r)), size.height());
    // Trims a row from both ends until a pixel reaches 128 of 255, about half covered. One span
    // per row is enough because a rounded rectangle has no gaps inside a row; a row without such a
    // pixel adds nothing.
    const auto addRow = [&](int y) {
        const uchar* line = coverage.constScanLine(y);
        int x = 0;
        while (x < size.width() && line[x] < 128)
            ++x;
        int end = size.width();
        while (end > x && line[end - 1] < 128)
            --end;
        if (end > x)
            region += QRect(x, y, end - x, 1);
    };
    for (int y = 0; y < cornerRows; ++y)
        addRow(y);
    // For height 20 and radius 4 this is one rectangle of 12 rows starting at row 4. It is left
    // out when the corner rows already meet.
    if (size.height() - 2 * cornerRows > 0)
        region += QRect(0, cornerRows, size.width(), size.height() - 2 * cornerRows);
    // The maximum keeps a shared middle row from being handled twice: with height 9 and radius 4.5
    // there are 5 corner rows, the top loop covers rows 0 to 4, and this one starts at 5 instead
    // of 4.
    for (int y = std::max(cornerRows, size.height() - cornerRows); y < size.height(); ++y)
        addRow(y);
    return region;
}

// Needs the platform plugin name as well as a connection, so the functions that test this first
// can use qtConnection() without a null check.
bool isX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb") && qtConnection();
}

void prepare(QWindow* window) {
    if (!window)
        return;
    // The window type is a value spread over several bits, so the old one must be cleared first:
    // adding Qt::Window to Qt::Tool would still be Qt::Tool. Other flags already set are kept.
    window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Window |
                     Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The requested format is resolved when the native window is created, so the alpha channel has
    // to be asked for before that.
    QSurfaceFormat format = window->requestedFormat();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    if (auto* quick = qobject_cast<QQuickWindow*>(window))
        quick->setColor(Qt::transparent);
    if (isX11() && !window->findChild<IslandWindowHelper*>(QString(), Qt::FindDirectChildrenOnly))
        new IslandWindowHelper(window);
}

void applyHints(QWindow* window) {
    if (!window || !isX11())
        return;
    const xcb_window_t id = createdWindow(window, "hints");
    if (id == XCB_WINDOW_NONE)
        return;
    xcb_connection_t* c = qtConnection();
    // The alpha visual's pixel 0 is transparent black.
    const uint32_t transparent = 0;
    xcb_change_window_attributes(c, id, XCB_CW_BACK_PIXEL, &transparent);
    // In the usual order of create(), applyHints(), show() the window is still hidden and the
    // properties are written; a later call on a visible window sends requests instead.
    if (window->isVisible())
        requestHints(c, id);
    else
        writeHints(c, id);
}

// The region replaces the previous one as a whole. Without the Shape extension nothing is changed
// and a warning is logged.
void setInputRegion(QWindow* window, const QRegion& region) {
    if (!window || !isX11())
        return;
    const xcb_window_t id = createdWindow(window, "input region");
    if (id == XCB_WINDOW_NONE)
        return;
    xcb_connection_t* c = qtConnection();
    if (!hasShape(c)) {
        qCWarning(lcIslandWindow, "⚠️ Island window: the X server has no Shape extension; "
                                  "the window takes all input");
        return;
    }
    // The server stores device pixels only, so the region reflects the ratio at this moment and
    // has to be set again after the ratio changes.
    const qreal dpr = window->devicePixelRatio();
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(static_cast<size_t>(region.rectCount()));
    for (const QRect& r : region)
        rects.push_back(toNative(r, dpr));
    // Declared unsorted because rounding outwards can make neighbours overlap: at ratio 1.5 the
    // logical rows 0 and 1 become native rows 0 to 1 and 1 to 2. An ordering promise that does not
    // hold can make the server reject the request.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0,
                         0, static_cast<uint32_t>(rects.size()), rects.data());
    xcb_flush(c);
}

// No value and an empty region are opposites here: the first removes the shape and shows the whole
// window, the second sends zero rectangles and leaves nothing of it visible.
void setBoundingRegion(QWindow* window, const std::optional<QRegion>& devicePixels) {
    if (!window || !isX11())
        return;
    const xcb_window_t id = createdWindow(window, "bounding region");
    if (id == XCB_WINDOW_NONE)
        return;
    xcb_connection_t* c = qtConnection();
    if (!hasShape(c)) {
        qCWarning(lcIslandWindow, "⚠️ Island window: the X server has no Shape extension; "
                                  "the whole window is drawn");
        return;
    }
    if (!devicePixels) {
        // No mask at all: the window's own rectangle again.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_PIXMAP_NONE);
    } else {
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(static_cast<size_t>(devicePixels->rectCount()));
        for (const QRect& r : *devicePixels)
            rects.push_back({clampCoordinate(r.x()), clampCoordinate(r.y()), clampLength(r.width()),
                             clampLength(r.height())});
        // QRegion hands its rectangles out in y-x bands, which lets the server skip sorting.
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                             XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0,
                             static_cast<uint32_t>(rects.size()), rects.data());
    }
    xcb_flush(c);
}

// Waits for two replies. A failed request gives the same answer as an unshaped window.
std::optional<QRegion> boundingRegion(QWindow* window) {
    if (!window || !isX11() || !window->handle())
        return std::nullopt;
    xcb_connection_t* c = qtConnection();
    if (!hasShape(c))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    XcbPtr<xcb_shape_query_extents_reply_t> extents(
        xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, id), nullptr));
    // The extents reply is needed for this flag: the rectangle list alone cannot tell an unshaped
    // window from one shaped to its full rectangle.
    if (!extents || !extents->bounding_shaped)
        return std::nullopt;
    XcbPtr<xcb_shape_get_rectangles_reply_t> reply(xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, id, XCB_SHAPE_SK_BOUNDING), nullptr));
    if (!reply)
        return std::nullopt;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
    const int count = xcb_shape_get_rectangles_rectangles_length(reply.get());
    QRegion out;
    for (int i = 0; i < count; ++i)
        out += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    return out;
}

// Waits for the server. An empty result may mean a click-through window, but also no X11, no
// native window, no Shape extension or a failed request.
QRegion inputRegion(QWindow* window) {
    if (!window || !isX11() || !window->handle())
        return {};
    xcb_connection_t* c = qtConnection();
    if (!hasShape(c))
        return {};
    XcbPtr<xcb_shape_get_rectangles_reply_t> reply(xcb_shape_get_rectangles_reply(
        c,
        xcb_shape_get_rectangles(c, static_cast<xcb_window_t>(window->winId()), XCB_SHAPE_SK_INPUT),
        nullptr));
    if (!reply)
        return {};
    const qreal dpr = window->devicePixelRatio();
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
    const int count = xcb_shape_get_rectangles_rectangles_length(reply.get());
    QRegion out;
    // Converted with the current ratio, which gives back the logical region only if the ratio is
    // still the one it was set with.
    for (int i = 0; i < count; ++i)
        out += toLogical(rects[i], dpr);
    return out;
}

} // namespace nimbrel::islandwindow
