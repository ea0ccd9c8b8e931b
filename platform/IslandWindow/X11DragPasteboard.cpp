// The XDND drag source, read as a selection.
//
// XDND keeps the dragged data behind the XdndSelection selection, which the source takes
// at the start of every drag and keeps afterwards. So an owner alone does not mean a drag
// is in progress: XFixes tells us each time a source takes the selection, and a drag only
// counts when it took the selection after the previous drag ended. That also bounds the
// cost to one conversion per drag.

#include "platform/IslandWindow/DragPasteboard.h"
#include "platform/IslandWindow/IslandWindowLog.h"
#include "platform/X11/XcbConnection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace nimbrel {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// Room for hundreds of file names; a larger drag is judged by the names that fit.
constexpr uint32_t kMaxBytes = 64 * 1024;

constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;
constexpr xcb_window_t kNoWindow = XCB_WINDOW_NONE;

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : kNoAtom;
}

class X11DragPasteboard final : public DragPasteboard {
public:
    struct Atoms {
        xcb_atom_t selection = XCB_ATOM_NONE;
        xcb_atom_t uriList = XCB_ATOM_NONE;
        xcb_atom_t property = XCB_ATOM_NONE;
        xcb_atom_t incr = XCB_ATOM_NONE;
    };

    X11DragPasteboard(xcb_connection_t* connection, xcb_window_t window, Atoms atoms,
                      std::optional<uint8_t> xfixesFirstEvent, const Clock& clock,
                      std::chrono::milliseconds timeout)
        : m_connection(connection), m_window(window), m_atoms(atoms),
          m_xfixesFirstEvent(xfixesFirstEvent), m_clock(clock), m_timeout(timeout) {}

    ~X11DragPasteboard() override {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
        xcb_disconnect(m_connection);
    }

    QList<QUrl> fileUrls() override {
        if (xcb_connection_has_error(m_connection))
            return {};
        readPendingEvents();
        xcb_window_t owner = XCB_WINDOW_NONE;
        if (m_xfixesFirstEvent) {
            if (!m_fresh) {
                // The source may have taken the selection a moment ago, with the news still
                // on its way; a round trip brings every event the server sent before it.
                XcbPtr<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(
                    m_connection, xcb_get_input_focus(m_connection), nullptr));
                readPendingEvents();
            }
            if (!m_fresh)
                return {};
            if (m_cached)
                return *m_cached;
            owner = m_owner;
        } else {
            XcbPtr<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
                m_connection, xcb_get_selection_owner(m_connection, m_atoms.selection), nullptr));
            owner = reply ? reply->owner : kNoWindow;
            if (m_cached && owner == m_owner)
                return *m_cached;
            m_owner = owner;
            m_cached.reset();
        }
        if (owner == XCB_WINDOW_NONE)
            return {};

        const uint64_t generation = m_generation;
        QList<QUrl> urls = convert();
        // A new drag that took the selection while we waited gets its own conversion.
        if (generation == m_generation)
            m_cached = urls;
        return urls;
    }

    void endDrag() override {
        readPendingEvents();
        m_fresh = false;
        m_cached.reset();
    }

private:
    QList<QUrl> convert() {
        xcb_delete_property(m_connection, m_window, m_atoms.property);
        xcb_convert_selection(m_connection, m_window, m_atoms.selection, m_atoms.uriList,
                              m_atoms.property, XCB_CURRENT_TIME);
        xcb_flush(m_connection);

        const SteadyTime deadline = m_clock.steadyNow() + m_timeout;
        for (;;) {
            while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
                if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
                    const auto* notify =
                        reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
                    if (notify->requestor == m_window && notify->selection == m_atoms.selection)
                        return readAnswer(*notify);
                    continue;
                }
                handle(event.get());
            }
            if (xcb_connection_has_error(m_connection)) {
                qCWarning(lcIslandWindow, "⚠️ Drag: the X connection closed");
                return {};
            }
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - m_clock.steadyNow());
            if (left.count() <= 0) {
                qCWarning(lcIslandWindow, "⚠️ Drag: the drag source did not answer in %lld ms",
                          static_cast<long long>(m_timeout.count()));
                return {};
            }
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
                return {};
        }
    }

    QList<QUrl> readAnswer(const xcb_selection_notify_event_t& notify) {
        if (notify.property == XCB_ATOM_NONE) {
            qCDebug(lcIslandWindow, "Drag: the source offers no file list");
            return {};
        }
        XcbPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 1, m_window, m_atoms.property,
                                                    XCB_ATOM_ANY, 0, kMaxBytes / 4),
                                   nullptr));
        if (!reply)
            return {};
        if (reply->type == m_atoms.incr || reply->format != 8 || reply->bytes_after > 0) {
            // A reply left in part is not deleted by the read; no stale answer may remain.
            xcb_delete_property(m_connection, m_window, m_atoms.property);
            xcb_flush(m_connection);
        }
        if (reply->type == m_atoms.incr) {
            qCWarning(lcIslandWindow, "⚠️ Drag: the file list is too large to read");
            return {};
        }
        if (reply->format != 8)
            return {};
        const QByteArray data(static_cast<const char*>(xcb_get_property_value(reply.get())),
                              xcb_get_property_value_length(reply.get()));
        const bool truncated = reply->bytes_after > 0;
        QList<QUrl> urls = parseUriList(data, truncated);
        qCDebug(lcIslandWindow, "Drag: %lld file(s)%s", static_cast<long long>(urls.size()),
                truncated ? " (list cut at 64 KiB)" : "");
        return urls;
    }

    void readPendingEvents() {
        while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)})
            handle(event.get());
    }

    void handle(const xcb_generic_event_t* event) {
        if (!m_xfixesFirstEvent ||
            (event->response_type & 0x7f) != *m_xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY)
            return;
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (notify->selection != m_atoms.selection)
            return;
        ++m_generation;
        m_owner = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER ? notify->owner
                                                                                    : kNoWindow;
        m_fresh = m_owner != XCB_WINDOW_NONE;
        m_cached.reset();
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    Atoms m_atoms;
    std::optional<uint8_t> m_xfixesFirstEvent; // none: the server has no XFixes
    const Clock& m_clock;
    std::chrono::milliseconds m_timeout;

    xcb_window_t m_owner = XCB_WINDOW_NONE;
    // The owner took the selection since the last drag ended. Starts false: whoever owns
    // the selection when we start served some earlier drag.
    bool m_fresh = false;
    uint64_t m_generation = 0;
    std::optional<QList<QUrl>> m_cached;
};

} // namespace

std::unique_ptr<DragPasteboard> createX11DragPasteboard(const Clock& clock,
                                                        std::chrono::milliseconds timeout) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    XcbConnection connection = XcbConnection::openQtDisplay(XcbConnection::Screen::Asked);
    if (!connection) {
        qCWarning(lcIslandWindow, "⚠️ Drag: cannot open the X display");
        return nullptr;
    }
    if (!connection.screen())
        return nullptr;
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = connection.screen()->root;

    X11DragPasteboard::Atoms atoms;
    atoms.selection = intern(c, "XdndSelection");
    atoms.uriList = intern(c, "text/uri-list");
    atoms.property = intern(c, "NIMBREL_DRAG_FILES");
    atoms.incr = intern(c, "INCR");

    // Never mapped: it only receives the converted selection as a property.
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    std::optional<uint8_t> xfixesFirstEvent;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        // XFixes answers nothing before the version handshake.
        XcbPtr<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr));
        if (version && version->major_version >= 1) {
            xcb_xfixes_select_selection_input(
                c, window, atoms.selection,
                XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            xfixesFirstEvent = xfixes->first_event;
        }
    }
    if (!xfixesFirstEvent) {
        qCWarning(lcIslandWindow, "⚠️ Drag: no XFixes; an old drag's files may show during "
                                  "a later drag from the same source");
    }
    // A round trip, so the selection watch is in force before anyone can take the selection
    // after this returns; a flush alone would leave that order to the server.
    XcbPtr<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return std::make_unique<X11DragPasteboard>(connection.release(), window, atoms,
                                               xfixesFirstEvent, clock, timeout);
}

} // namespace nimbrel
