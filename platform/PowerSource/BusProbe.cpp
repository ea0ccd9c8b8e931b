#include "platform/PowerSource/BusProbe.h"

#include <QByteArray>
#include <QStringList>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace nimbrel {

namespace {

// The socket address of a D-Bus address's first entry (the one QtDBus uses), or nothing
// when that entry is not a unix path or abstract name.
std::optional<std::pair<sockaddr_un, socklen_t>> unixAddress(const QString& address) {
    const QString entry = address.section(u';', 0, 0);
    const qsizetype colon = entry.indexOf(u':');
    if (colon < 0 || entry.left(colon) != QLatin1String("unix"))
        return std::nullopt;
    for (const QString& pair : entry.mid(colon + 1).split(u',')) {
        const qsizetype eq = pair.indexOf(u'=');
        const QString key = pair.left(eq);
        const bool abstract = key == QLatin1String("abstract");
        if (eq < 0 || (key != QLatin1String("path") && !abstract))
            continue;
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(eq + 1).toUtf8());
        sockaddr_un sa{};
        sa.sun_family = AF_UNIX;
        // An abstract name starts with a NUL byte instead of living in the file system.
        const std::size_t offset = abstract ? 1 : 0;
        const auto size = std::size_t(value.size());
        if (size == 0 || size + offset >= sizeof sa.sun_path)
            return std::nullopt;
        std::memcpy(sa.sun_path + offset, value.constData(), size);
        return std::pair(sa, socklen_t(offsetof(sockaddr_un, sun_path) + offset + size));
    }
    return std::nullopt;
}

} // namespace

QString systemBusAddress() {
    const QString fromEnvironment = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    return fromEnvironment.isEmpty() ? QStringLiteral("unix:path=/var/run/dbus/system_bus_socket")
                                     : fromEnvironment;
}

bool busAnswers(const QString& address, std::chrono::milliseconds timeout) {
    const auto target = unixAddress(address);
    if (!target)
        return true;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true; // cannot tell; let QtDBus try
    const auto answered = [&] {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&target->first), target->second) != 0)
            return false; // nobody there (a full backlog counts as not answering too)
        // The credentials byte, then a bare AUTH: a daemon answers it at once with the
        // mechanisms it supports.
        static const char hello[] = "\0AUTH\r\n";
        if (::send(fd, hello, sizeof hello - 1, MSG_NOSIGNAL) != ssize_t(sizeof hello - 1))
            return false;
        pollfd p{fd, POLLIN, 0};
        int ready;
        do {
            ready = ::poll(&p, 1, int(timeout.count()));
        } while (ready < 0 && errno == EINTR);
        char reply[16];
        return ready == 1 && ::recv(fd, reply, sizeof reply, 0) > 0;
    }();
    ::close(fd);
    return answered;
}

} // namespace nimbrel
