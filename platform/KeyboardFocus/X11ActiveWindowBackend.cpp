/*
 * Talks to the window manager through raw xcb requests on a connection that the backend owns from
 * creation until its destructor closes it. The factory builds a backend only when Qt runs on xcb
 * and a screen is found. The constructor looks up one atom, which activeWindow() then reads on the
 * root window and requestActivation() sends as a message type.
 */
#include "platform/KeyboardFocus/KeyboardHandback.h"
#include "platform/X11/XcbConnection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace nimbrel {

namespace {

class X11ActiveWindowBackend final : public ActiveWindowBackend {
public:
    X11ActiveWindowBackend(xcb_connection_t* connection, xcb_window_t root)
        : m_connection(connection), m_root(root) {
        const char name[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        // Without a reply the atom stays XCB_ATOM_NONE, and activeWindow() then reports nothing
        // without asking the server.
        if (reply) {
            m_activeAtom = reply->atom;
            std::free(reply);
        }
    }
    ~X11ActiveWindowBackend() override { xcb_disconnect(m_connection); }

    std::optional<XWindowId> activeWindow() override {
        if (m_activeAtom == XCB_ATOM_NONE)
            return std::nullopt;
        // The length of 1 counts 32-bit units, so at most four bytes come back: one window id.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, m_root, m_activeAtom, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        if (!reply)
            return std::nullopt;
        std::optional<XWindowId> out;
        // A property that is not set comes back with format 0 and no data, so both are checked
        // before four bytes are copied.
        if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
            xcb_window_t window = XCB_WINDOW_NONE;
            std::memcpy(&window, xcb_get_property_value(reply), sizeof window);
            if (window != XCB_WINDOW_NONE)
                out = window;
        }
        std::free(reply);
        return out;
    }

    bool windowExists(XWindowId window) override {
        xcb_generic_error_t* error = nullptr;
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), &error);
        // A window that is gone gives an error and no reply. Freeing null does nothing, so this
        // line serves both outcomes.
        std::free(error);
        if (!reply)
            return false;
        std::free(reply);
        return true;
    }

    void requestActivation(XWindowId window, XWindowId requestor) override {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_activeAtom;
        message.data.data32[0] = 2; // a pager's request
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = requestor;
        // Sent to the root with the substructure masks, because that is where a window manager
        // listens for such requests.
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        // xcb only queues the event. No reply is awaited here that would push it out, so it has to
        // be flushed.
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    xcb_atom_t m_activeAtom = XCB_ATOM_NONE;
};

} // namespace

std::unique_ptr<ActiveWindowBackend> createX11ActiveWindowBackend() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    XcbConnection connection = XcbConnection::open(nullptr, XcbConnection::Screen::Asked);
    if (!connection || !connection.screen())
        return nullptr;
    const xcb_window_t root = connection.screen()->root;
    return std::make_unique<X11ActiveWindowBackend>(connection.release(), root);
}

} // namespace nimbrel
