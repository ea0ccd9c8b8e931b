/*
 * Turns the text of a window id into a number, and follows such a window over a private X
 * connection. open() selects the window's events, reads its first size and hands the connection to
 * the new object, whose destructor ends it. From then on the socket notifier drives readEvents(),
 * which empties the queue, keeps m_size current and, through m_gone, reports the end a single
 * time.
 */
#include "app/LockScreen/SaverWindow.h"

#include "platform/X11/XcbConnection.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>

namespace nimbrel {

namespace {

constexpr std::uint32_t kResourceIdMask = 0x1FFFFFFF;

// Waits for the server's answer. For a window that does not exist the reply is null and `error` is
// allocated instead; free() accepts null, so the error is released without a test.
std::optional<QSize> geometryOf(xcb_connection_t* c, std::uint32_t window) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

} // namespace

std::optional<std::uint32_t> parseSaverWindowId(const QByteArray& text) {
    const bool hex = text.startsWith("0x") || text.startsWith("0X");
    const QByteArray digits = hex ? text.mid(2) : text;
    // Ten decimal or eight hexadecimal digits hold every valid id; longer is not one.
    if (digits.isEmpty() || digits.size() > (hex ? 8 : 10))
        return std::nullopt;
    // Ten decimal digits reach 9999999999, which overflows 32 bits, so the sum is kept in 64 bits
    // and its range is tested once at the end.
    std::uint64_t value = 0;
    for (const char ch : digits) {
        int digit = -1;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (hex && ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (hex && ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        // A sign, a space, or a letter in text without the "0x" prefix leaves -1 and refuses the
        // whole text.
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + std::uint64_t(digit);
    }
    // "0x1FFFFFFF" passes as 536870911; "536870912" is one more, sets bit 29 and is refused.
    if (value == 0 || (value & ~std::uint64_t(kResourceIdMask)) != 0)
        return std::nullopt;
    return std::uint32_t(value);
}

std::unique_ptr<SaverWindowWatch> SaverWindowWatch::open(std::uint32_t window) {
    XcbConnection connection = XcbConnection::open(nullptr);
    if (!connection)
        return nullptr;
    xcb_connection_t* c = connection.get();
    // Structure events bring both the size changes and the destruction of the window. X keeps an
    // event mask for each client, so this leaves the owner's own selection as it was.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    // Asked after the selection, so a window destroyed in between is not taken for alive.
    const auto size = geometryOf(c, window);
    if (!size)
        return nullptr;
    return std::unique_ptr<SaverWindowWatch>(
        new SaverWindowWatch(connection.release(), window, *size));
}

SaverWindowWatch::SaverWindowWatch(xcb_connection_t* connection, std::uint32_t window, QSize size)
    : m_connection(connection), m_window(window), m_size(size) {
    m_notifier =
        new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    // Nothing is read during construction. The first readEvents() comes from the event loop, so
    // the caller of open() has time to connect to resized() and gone().
    connect(m_notifier, &QSocketNotifier::activated, this, &SaverWindowWatch::readEvents);
    // Events that arrived with the replies above are already queued.
    QMetaObject::invokeMethod(this, &SaverWindowWatch::readEvents, Qt::QueuedConnection);
}

// The notifier goes first because it watches the descriptor that xcb_disconnect() closes.
SaverWindowWatch::~SaverWindowWatch() {
    delete m_notifier;
    xcb_disconnect(m_connection);
}

void SaverWindowWatch::readEvents() {
    // The queued first call can arrive after the end was already reported; without this test
    // gone() would be emitted twice.
    if (m_gone)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks an event sent by another client, so it is masked off before
        // comparing.
        const int type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == m_window) {
            m_gone = true;
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            const QSize size(configure->width, configure->height);
            // A window that merely moves is also reported as configured; comparing sizes keeps a
            // move at 800x600 from emitting resized().
            if (configure->window == m_window && size != m_size) {
                m_size = size;
                emit resized(size);
            }
        }
        std::free(event);
    }
    // xcb_poll_for_event() returns null for an empty queue and for a broken connection alike; this
    // tells them apart.
    if (!m_gone && xcb_connection_has_error(m_connection))
        m_gone = true;
    if (m_gone) {
        // Once m_gone is set the socket is no longer read, and a closed one stays readable, so an
        // enabled notifier would fire again and again.
        m_notifier->setEnabled(false);
        emit gone();
    }
}

} // namespace nimbrel
