// The X11 side of giving the keyboard back, on the test display with two plain windows: the
// active window read from the root window's property, a window that is gone, and the
// activation request as a window manager receives it.
#include "platform/KeyboardFocus/KeyboardHandback.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <cstdlib>
#include <cstring>

namespace nimbrel {
namespace {

// Plays the window manager for a backend that opens its own access to the display. The server
// keeps no order between requests from different connections, so a change made here needs a
// roundTrip() before the backend is asked about it.
class X11ActiveWindow : public ::testing::Test {
protected:
    X11ActiveWindow() {
        connection = xcb_connect(nullptr, nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        atom = intern("_NET_ACTIVE_WINDOW");
        // Watches what is sent to the root window, as a window manager does.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // Many clients may select substructure notify on the root at once, but only one may select
        // redirect, so this also works beside a running window manager.
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        // Neither window is mapped; for the server they exist all the same. Creating them after
        // the mask is set also queues events here, which nextRequest() has to skip.
        editor = window();
        island = window();
    }
    ~X11ActiveWindow() override {
        // The root window outlasts this connection, so its property would stay behind for the next
        // test. The two windows need no such care: the server destroys them when the connection
        // closes.
        xcb_delete_property(connection, root, atom);
        const uint32_t none = 0;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &none);
        // Disconnecting does not send what is still buffered, so without the flush the property
        // could survive.
        xcb_flush(connection);
        xcb_disconnect(connection);
    }
    xcb_atom_t intern(const char* name) {
        // The 0 asks the server to create the atom if it is missing, so the name resolves even
        // where no window manager has used it.
        auto* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }
    xcb_window_t window() {
        const xcb_window_t w = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, w, root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(connection);
        return w;
    }
    void setActive(xcb_window_t w) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom, XCB_ATOM_WINDOW, 32, 1,
                            &w);
        roundTrip();
    }
    void roundTrip() {
        // Waiting for the reply also reads in the events the server sent before it, so a poll
        // afterwards finds them.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    // The next client message on the root window, if one arrives.
    std::optional<xcb_client_message_event_t> nextRequest() {
        roundTrip();
        QElapsedTimer waited;
        waited.start();
        // The request comes from another connection and may arrive after the first poll, so this
        // retries for up to ten seconds before giving nothing.
        while (waited.elapsed() < 10000) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                std::optional<xcb_client_message_event_t> out;
                // The top bit marks an event sent by a client: a client message, type 33, arrives
                // as 161, and 161 & 0x7f is 33 again. Without the mask no request would match.
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE)
                    out = *reinterpret_cast<xcb_client_message_event_t*>(event);
                std::free(event);
                if (out)
                    return out;
            }
            QThread::msleep(5);
            roundTrip();
        }
        return std::nullopt;
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t atom = XCB_ATOM_NONE;
    xcb_window_t editor = 0;
    xcb_window_t island = 0;
};

TEST_F(X11ActiveWindow, ReadsTheActiveWindowAndAsksForItAsAPager) {
    auto backend = createX11ActiveWindowBackend();
    ASSERT_TRUE(backend) << "needs the X display (label display)";
    // A value left by a window manager would hide the case wanted first: no property on the root,
    // which must read as no active window.
    xcb_delete_property(connection, root, atom);
    roundTrip();
    EXPECT_EQ(backend->activeWindow(), std::nullopt);
    setActive(editor);
    EXPECT_EQ(backend->activeWindow(), std::optional<XWindowId>(editor));
    EXPECT_TRUE(backend->windowExists(editor));

    backend->requestActivation(editor, island);
    const auto request = nextRequest();
    ASSERT_TRUE(request);
    // The message is delivered through the root but names the window to activate. In its data,
    // item 0 is the source, 2 for a pager, and item 2 the requestor's window.
    EXPECT_EQ(request->window, editor);
    EXPECT_EQ(request->type, atom);
    EXPECT_EQ(request->data.data32[0], 2u);
    EXPECT_EQ(request->data.data32[2], island);

    xcb_destroy_window(connection, editor);
    roundTrip();
    EXPECT_FALSE(backend->windowExists(editor));
}

} // namespace
} // namespace nimbrel
