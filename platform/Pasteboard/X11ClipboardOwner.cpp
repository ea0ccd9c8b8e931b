/*
 * Finds out which program holds the X clipboard by asking the server anew on each call, over a
 * connection the object owns. current() starts from the selection's owner window and looks for a
 * process ID in a fixed order: the server's own record, the window's claim, then the client
 * leader's claim. The ID becomes names through /proc, while class names are gathered from both
 * windows. A missing ID or property costs only its part of the result, so the name lists may be
 * empty. Requests wait for their replies, so a call blocks for several round trips.
 */
#include "platform/Pasteboard/ClipboardOwner.h"
#include "platform/X11/XcbConnection.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace nimbrel {

namespace {

// xcb allocates replies with malloc, so they must go back through free(), not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The X-Resource extension's QueryClientIds request (X-Resource 1.2), written out from its
// protocol description: which process a client runs in, as the server knows it for clients
// on this machine. Asked with any window of the client.
xcb_extension_t gResourceExtension = {"X-Resource", 0};
constexpr std::uint8_t kQueryClientIds = 4;
// Serves twice: as the mask bit that asks for process IDs, and as the test for such a value in the
// reply.
constexpr std::uint32_t kLocalClientPid = 2;

// Travels in both directions: it ends the request and heads each value in the reply.
struct ClientIdSpec {
    std::uint32_t client;
    std::uint32_t mask;
};
struct QueryClientIdsRequest {
    std::uint8_t majorOpcode;
    std::uint8_t minorOpcode;
    std::uint16_t length;
    std::uint32_t specCount;
};
struct QueryClientIdsReply {
    std::uint8_t responseType;
    std::uint8_t pad0;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint32_t idCount;
    std::uint8_t pad1[20];
};
struct ClientIdValue {
    ClientIdSpec spec;
    std::uint32_t length; // bytes of the value that follows
};
// These structs are sent and copied as raw bytes, so padding added by the compiler would shift the
// fields away from their place in the protocol.
static_assert(sizeof(QueryClientIdsRequest) == 8 && sizeof(QueryClientIdsReply) == 32 &&
              sizeof(ClientIdValue) == 12);

// Names of `pid` from /proc: the command name and the executable's file name.
QStringList processNames(std::uint32_t pid) {
    // Either source may fail, for instance when the process has ended or its exe link may not be
    // read; the other still counts.
    QStringList names;
    const QString dir = QStringLiteral("/proc/") + QString::number(pid);
    QFile comm(dir + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromUtf8(comm.read(64)).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    char target[PATH_MAX];
    const QByteArray link = QFile::encodeName(dir + QStringLiteral("/exe"));
    // readlink() writes no terminating NUL, so the returned length alone marks the end of the
    // path.
    const ssize_t length = readlink(link.constData(), target, sizeof target - 1);
    if (length > 0) {
        QString path = QFile::decodeName(QByteArray(target, int(length)));
        // The kernel appends this 10-character suffix once the running executable has been
        // unlinked, as an upgrade does; left in place it would become part of the file name.
        if (path.endsWith(QStringLiteral(" (deleted)")))
            path.chop(10);
        const QString name = QFileInfo(path).fileName();
        // A short name usually matches the command name and is listed once; one cut at 15 bytes
        // differs from the full file name, so both stay.
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

QString hostName() {
    // The zeroed buffer is one byte longer than the size passed on, so the name stays terminated
    // even if it is cut.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

class X11ClipboardOwner final : public ClipboardOwner {
public:
    explicit X11ClipboardOwner(xcb_connection_t* connection) : m_connection(connection) {
        m_clipboard = intern("CLIPBOARD");
        m_wmPid = intern("_NET_WM_PID");
        m_clientLeader = intern("WM_CLIENT_LEADER");
        // This reply belongs to the connection's cache and must not be freed, hence the plain
        // pointer.
        const xcb_query_extension_reply_t* resource =
            xcb_get_extension_data(m_connection, &gResourceExtension);
        m_haveResource = resource && resource->present;
    }
    ~X11ClipboardOwner() override { xcb_disconnect(m_connection); }

    std::optional<ClipboardOwnerInfo> current() override {
        // Errors on an xcb connection are permanent, so once it breaks every later call ends here.
        if (xcb_connection_has_error(m_connection) || m_clipboard == XCB_ATOM_NONE)
            return std::nullopt;
        xcb_generic_error_t* error = nullptr;
        const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_clipboard), &error));
        std::free(error);
        if (!owner || owner->owner == XCB_WINDOW_NONE)
            return std::nullopt;

        ClipboardOwnerInfo info;
        info.window = owner->owner;
        std::optional<std::uint32_t> pid = clientPid(owner->owner);
        if (!pid)
            pid = windowPid(owner->owner);
        addClasses(info, owner->owner);
        // Toolkits keep the program's own names on the client leader, and own the clipboard
        // with a hidden window that may carry none.
        const xcb_window_t leader = windowProperty(owner->owner, m_clientLeader);
        // A leader may name itself; skipping that case saves reading the same properties twice.
        if (leader != XCB_WINDOW_NONE && leader != owner->owner) {
            if (!pid)
                pid = windowPid(leader);
            addClasses(info, leader);
        }
        if (pid)
            info.processNames = processNames(*pid);
        return info;
    }

private:
    xcb_atom_t intern(const char* name) {
        xcb_generic_error_t* error = nullptr;
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name),
            &error));
        std::free(error);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // At most `longs` 32-bit units of the property, as raw bytes.
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, std::uint8_t format,
                        std::uint32_t longs) {
        // An atom that could not be interned reads as a missing property, without a round trip.
        if (name == XCB_ATOM_NONE)
            return {};
        // The owner window can vanish between two requests; the server then answers with an error,
        // which the caller has to free.
        xcb_generic_error_t* error = nullptr;
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, longs), &error));
        std::free(error);
        // A missing property comes back with type None, and one of another type without its value;
        // both end as an empty array.
        if (!reply || reply->type != type || reply->format != format)
            return {};
        const int length = xcb_get_property_value_length(reply.get());
        // Copies the bytes, since the reply that holds them is freed on return. The explicit
        // length keeps embedded NULs, which addClasses() splits at.
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          qMax(0, length));
    }

    std::optional<std::uint32_t> cardinal(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        const QByteArray value = property(window, name, type, 32, 1);
        if (value.size() < 4)
            return std::nullopt;
        std::uint32_t number = 0;
        // The server delivers 32-bit units in the client's byte order, so a plain copy gives the
        // number.
        std::memcpy(&number, value.constData(), sizeof number);
        return number;
    }

    xcb_window_t windowProperty(xcb_window_t window, xcb_atom_t name) {
        return cardinal(window, name, XCB_ATOM_WINDOW).value_or(XCB_WINDOW_NONE);
    }

    // The process the server says the window's client runs in (clients on this machine only).
    std::optional<std::uint32_t> clientPid(xcb_window_t window) {
        if (!m_haveResource)
            return std::nullopt;
        // Two parts follow, and the 0 says that a reply is expected. xcb itself writes the opcodes
        // and the length into `head`, which therefore cannot be const.
        static const xcb_protocol_request_t request = {2, &gResourceExtension, kQueryClientIds, 0};
        QueryClientIdsRequest head{};
        head.specCount = 1;
        ClientIdSpec spec{window, kLocalClientPid};
        // xcb fills in the two entries before the ones it is given.
        iovec parts[4] = {};
        parts[2].iov_base = &head;
        parts[2].iov_len = sizeof head;
        parts[3].iov_base = &spec;
        parts[3].iov_len = sizeof spec;
        const unsigned sequence =
            xcb_send_request(m_connection, XCB_REQUEST_CHECKED, parts + 2, &request);
        if (sequence == 0)
            return std::nullopt;
        xcb_generic_error_t* error = nullptr;
        const Reply<QueryClientIdsReply> reply(
            static_cast<QueryClientIdsReply*>(xcb_wait_for_reply(m_connection, sequence, &error)));
        std::free(error);
        // A server whose X-Resource is older than 1.2 does not know the request and answers with
        // an error, so the lookup falls back to windowPid().
        if (!reply)
            return std::nullopt;
        // The length field counts 4-byte units beyond the fixed 32 bytes. One process ID makes 12
        // + 4 bytes: length is 4, size 48, and the ID lies at offset 44.
        const std::size_t size = sizeof(QueryClientIdsReply) + std::size_t(reply->length) * 4;
        const char* bytes = reinterpret_cast<const char*>(reply.get());
        std::size_t at = sizeof(QueryClientIdsReply);
        for (std::uint32_t i = 0; i < reply->idCount; ++i) {
            ClientIdValue value{};
            if (at + sizeof value > size)
                break;
            std::memcpy(&value, bytes + at, sizeof value);
            at += sizeof value;
            // `at` cannot exceed `size` here, so the subtraction does not wrap, whereas adding an
            // oversized length to `at` could.
            if (value.length > size - at)
                break;
            if ((value.spec.mask & kLocalClientPid) && value.length >= 4) {
                std::uint32_t pid = 0;
                std::memcpy(&pid, bytes + at, sizeof pid);
                return pid;
            }
            at += value.length;
        }
        return std::nullopt;
    }

    // The window's _NET_WM_PID, only when the window says it runs on this machine: a number
    // from another machine names some other process here.
    std::optional<std::uint32_t> windowPid(xcb_window_t window) {
        const std::optional<std::uint32_t> pid = cardinal(window, m_wmPid, XCB_ATOM_CARDINAL);
        if (!pid || *pid == 0)
            return std::nullopt;
        // 64 units allow 256 bytes of host name.
        QByteArray machine = property(window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, 64);
        // Some clients store the terminating NUL as part of the string, which would make the
        // comparison fail.
        while (machine.endsWith('\0'))
            machine.chop(1);
        const QString here = hostName();
        // The match is exact: a short host name does not equal its fully qualified form, and the
        // ID is then dropped.
        if (machine.isEmpty() || here.isEmpty() || QString::fromLatin1(machine) != here)
            return std::nullopt;
        return pid;
    }

    void addClasses(ClipboardOwnerInfo& info, xcb_window_t window) {
        const QByteArray value = property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, 64);
        // WM_CLASS holds two NUL-terminated strings: "editor\0Editor\0" splits into "editor",
        // "Editor" and an empty part, which is skipped. Names differing in case are both kept.
        for (const QByteArray& part : value.split('\0')) {
            const QString name = QString::fromLatin1(part);
            if (!name.isEmpty() && !info.classNames.contains(name))
                info.classNames << name;
        }
    }

    // Owned: closed in the destructor.
    xcb_connection_t* m_connection;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_wmPid = XCB_ATOM_NONE;
    xcb_atom_t m_clientLeader = XCB_ATOM_NONE;
    // Settled once at construction; when false, clientPid() gives up without asking.
    bool m_haveResource = false;
};

} // namespace

std::unique_ptr<ClipboardOwner> createX11ClipboardOwner() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    XcbConnection connection = XcbConnection::open(nullptr);
    if (!connection)
        return nullptr;
    // The connection changes hands here; from now on the new object closes it.
    return std::make_unique<X11ClipboardOwner>(connection.release());
}

} // namespace nimbrel
