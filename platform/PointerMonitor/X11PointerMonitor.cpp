// The X11 pointer monitor: XInput2 raw events selected on the root window.
//
// Raw events reach every client that selects them on the root window, whichever window the
// pointer is over and even while another client grabs the pointer (XI 2.1 and later),
// which is what a drag is. They carry no position, so each pass of the event loop drains
// what has arrived and asks the server once where the pointer is now.
//
// The monitor keeps its own connection: Qt's connection is read by Qt's event thread and
// dispatched on Qt's terms, and raw events selected there would wake Qt's whole event
// machinery for every motion on the desktop.

#include "platform/PointerMonitor/PointerCoordinates.h"
#include "platform/PointerMonitor/PointerLog.h"
#include "platform/PointerMonitor/PointerMonitor.h"
#include "platform/X11/XcbConnection.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace nimbrel {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

enum class PointerSignal { Moved, Pressed, Dragged, Released };

class X11PointerMonitor final : public PointerMonitor {
public:
    X11PointerMonitor(xcb_connection_t* connection, xcb_window_t root, uint8_t xiOpcode,
                      QObject* parent)
        : PointerMonitor(parent), m_connection(connection), m_root(root), m_xiOpcode(xiOpcode) {
        readButtonMap();
        if (auto reply = queryPointer()) {
            m_location =
                nativeToLogical(QPoint(reply->root_x, reply->root_y), currentScreenScales());
            m_leftDown = (reply->mask & XCB_BUTTON_MASK_1) != 0;
        }
        m_parsedDown = m_leftDown;
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                       QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this,
                         &X11PointerMonitor::readEvents);
    }

    ~X11PointerMonitor() override {
        m_notifier.reset();
        m_held.reset();
        xcb_disconnect(m_connection);
    }

    QPointF location() const override { return m_location; }
    bool leftButtonDown() const override { return m_leftDown; }

private:
    XcbPtr<xcb_query_pointer_reply_t> queryPointer() {
        return XcbPtr<xcb_query_pointer_reply_t>(xcb_query_pointer_reply(
            m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    }

    // Raw events report the device's own button number, before the user's button mapping;
    // "left" is whichever device button the mapping turns into logical button 1.
    void readButtonMap() {
        m_leftButtons.clear();
        XcbPtr<xcb_get_pointer_mapping_reply_t> reply(xcb_get_pointer_mapping_reply(
            m_connection, xcb_get_pointer_mapping(m_connection), nullptr));
        if (!reply) {
            m_leftButtons.push_back(1);
            return;
        }
        const uint8_t* map = xcb_get_pointer_mapping_map(reply.get());
        const int count = xcb_get_pointer_mapping_map_length(reply.get());
        for (int i = 0; i < count; ++i) {
            if (map[i] == 1)
                m_leftButtons.push_back(static_cast<uint32_t>(i + 1));
        }
    }

    bool isLeft(uint32_t deviceButton) const {
        for (uint32_t b : m_leftButtons) {
            if (b == deviceButton)
                return true;
        }
        return false;
    }

    static void append(std::vector<PointerSignal>& out, PointerSignal signal) {
        // Consecutive motion merges into one signal: the position is read once per pass.
        if ((signal == PointerSignal::Moved || signal == PointerSignal::Dragged) && !out.empty() &&
            out.back() == signal)
            return;
        out.push_back(signal);
    }

    void parse(const xcb_generic_event_t* event, std::vector<PointerSignal>& out) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY) {
            const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
            if (mapping->request == XCB_MAPPING_POINTER)
                readButtonMap();
            return;
        }
        if (type != XCB_GE_GENERIC)
            return;
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (ge->extension != m_xiOpcode)
            return;
        switch (ge->event_type) {
        case XCB_INPUT_RAW_MOTION:
            append(out, m_parsedDown ? PointerSignal::Dragged : PointerSignal::Moved);
            break;
        case XCB_INPUT_RAW_BUTTON_PRESS:
        case XCB_INPUT_RAW_BUTTON_RELEASE: {
            const auto* button = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(ge);
            if (!isLeft(button->detail))
                break;
            const bool down = ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS;
            if (down == m_parsedDown)
                break;
            m_parsedDown = down;
            out.push_back(down ? PointerSignal::Pressed : PointerSignal::Released);
            break;
        }
        default:
            break;
        }
    }

    void readEvents() {
        std::vector<PointerSignal> pending;
        if (m_held)
            parse(m_held.get(), pending);
        m_held.reset();
        while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)})
            parse(event.get(), pending);
        if (xcb_connection_has_error(m_connection)) {
            qCWarning(lcPointer, "⚠️ Pointer: the X connection closed; pointer events stop");
            m_notifier->setEnabled(false);
            return;
        }
        if (pending.empty())
            return;

        const QPointF previous = m_location;
        if (auto reply = queryPointer()) {
            m_location =
                nativeToLogical(QPoint(reply->root_x, reply->root_y), currentScreenScales());
        }
        // The reply may have pulled further events into xcb's own queue, where the socket
        // notifier cannot see them: take one out and come back for the rest in a later pass.
        if (xcb_generic_event_t* queued = xcb_poll_for_queued_event(m_connection)) {
            m_held.reset(queued);
            QMetaObject::invokeMethod(this, &X11PointerMonitor::readEvents, Qt::QueuedConnection);
        }

        // Scroll wheels and touchpads also send raw motion without moving the pointer.
        const bool movedAtAll = m_location != previous;
        const QPointer<X11PointerMonitor> alive(this);
        for (PointerSignal signal : pending) {
            switch (signal) {
            case PointerSignal::Moved:
                if (movedAtAll)
                    emit moved();
                break;
            case PointerSignal::Dragged:
                if (movedAtAll)
                    emit leftDragged();
                break;
            case PointerSignal::Pressed:
                m_leftDown = true;
                emit leftPressed();
                break;
            case PointerSignal::Released:
                m_leftDown = false;
                emit leftReleased();
                break;
            }
            if (!alive)
                return;
        }
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    uint8_t m_xiOpcode;
    std::unique_ptr<QSocketNotifier> m_notifier;
    XcbPtr<xcb_generic_event_t> m_held;
    std::vector<uint32_t> m_leftButtons;
    QPointF m_location;
    bool m_leftDown = false;   // as last announced
    bool m_parsedDown = false; // as of the last event read, which may not be announced yet
};

} // namespace

std::unique_ptr<PointerMonitor> createX11PointerMonitor(QObject* parent) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        qCInfo(lcPointer, "Pointer: no X11 display (platform %s); no pointer monitor",
               qUtf8Printable(QGuiApplication::platformName()));
        return nullptr;
    }
    XcbConnection owner = XcbConnection::openQtDisplay(XcbConnection::Screen::Asked);
    if (!owner) {
        qCWarning(lcPointer, "⚠️ Pointer: cannot open the X display");
        return nullptr;
    }
    xcb_connection_t* connection = owner.get();
    auto fail = [](const char* why) -> std::unique_ptr<PointerMonitor> {
        qCWarning(lcPointer, "⚠️ Pointer: %s; no pointer monitor", why);
        return nullptr;
    };

    if (!owner.screen())
        return fail("the X screen does not exist");
    const xcb_window_t root = owner.screen()->root;

    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return fail("the X server has no XInput extension");
    XcbPtr<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
        connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
    if (!version || version->major_version < 2)
        return fail("the X server has no XInput 2");
    if (version->major_version == 2 && version->minor_version < 1) {
        qCWarning(lcPointer, "⚠️ Pointer: XInput %d.%d: moves during drags may be missed",
                  version->major_version, version->minor_version);
    }

    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{};
    // Master devices only: every physical pointer reports through its master, and a slave
    // selection would deliver each motion twice.
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    XcbPtr<xcb_generic_error_t> error(xcb_request_check(
        connection, xcb_input_xi_select_events_checked(connection, root, 1, &mask.head)));
    if (error)
        return fail("the X server refused raw pointer events");

    auto monitor =
        std::make_unique<X11PointerMonitor>(owner.release(), root, extension->major_opcode, parent);
    qCInfo(lcPointer, "Pointer: watching raw pointer events (XInput %d.%d)", version->major_version,
           version->minor_version);
    return monitor;
}

} // namespace nimbrel
