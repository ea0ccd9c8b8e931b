// The compositing manager, seen through its selection.
//
// A compositing manager takes the selection _NET_WM_CM_S<screen> when it starts and loses
// it when it ends (or dies, which XFixes reports as the owner's client closing). XFixes
// sends each change of owner, so the watch costs nothing while nothing changes.

#include "platform/IslandWindow/CompositorMonitor.h"
#include "platform/IslandWindow/IslandWindowLog.h"
#include "platform/X11/XcbConnection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace nimbrel {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

class X11CompositorMonitor final : public CompositorMonitor {
public:
    X11CompositorMonitor(xcb_connection_t* connection, xcb_atom_t selection, uint8_t firstEvent,
                         bool compositing)
        : m_connection(connection), m_selection(selection), m_firstEvent(firstEvent),
          m_compositing(compositing),
          m_notifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read) {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
        // Events that came in with the replies of the set-up are already off the socket.
        readEvents();
    }

    ~X11CompositorMonitor() override {
        m_notifier.setEnabled(false);
        xcb_disconnect(m_connection);
    }

    bool compositing() const override { return m_compositing; }

private:
    void readEvents() {
        while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
            if ((event->response_type & 0x7f) != m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY)
                continue;
            const auto* notify =
                reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event.get());
            if (notify->selection != m_selection)
                continue;
            const bool owned = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                               notify->owner != XCB_WINDOW_NONE;
            if (owned != m_compositing) {
                m_compositing = owned;
                emit compositingChanged(owned);
            }
        }
        if (xcb_connection_has_error(m_connection)) {
            // The display went away; the application ends with it.
            m_notifier.setEnabled(false);
        }
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_selection;
    uint8_t m_firstEvent;
    bool m_compositing;
    QSocketNotifier m_notifier;
};

} // namespace

std::unique_ptr<CompositorMonitor> createX11CompositorMonitor() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    XcbConnection connection = XcbConnection::openQtDisplay(XcbConnection::Screen::Asked);
    if (!connection) {
        qCWarning(lcIslandWindow, "⚠️ Compositor: cannot open the X display");
        return nullptr;
    }
    xcb_connection_t* c = connection.get();
    const xcb_screen_t* screen = connection.screen();
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!screen || !xfixes || !xfixes->present) {
        qCWarning(lcIslandWindow, "⚠️ Compositor: the X server has no XFixes; a compositing "
                                  "manager is assumed");
        return nullptr;
    }
    // XFixes answers nothing before the version handshake.
    XcbPtr<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    const std::string name = "_NET_WM_CM_S" + std::to_string(connection.screenNumber());
    XcbPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    if (!version || version->major_version < 1 || !atom)
        return nullptr;
    // Watched before the owner is read, so a change between the two is not missed: it
    // arrives as an event after the reply.
    xcb_xfixes_select_selection_input(c, screen->root, atom->atom,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    XcbPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
    if (!owner)
        return nullptr;
    return std::make_unique<X11CompositorMonitor>(
        connection.release(), atom->atom, xfixes->first_event, owner->owner != XCB_WINDOW_NONE);
}

} // namespace nimbrel
