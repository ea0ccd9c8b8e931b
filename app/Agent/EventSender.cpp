#include "app/Agent/EventSender.h"

#include "app/Agent/AgentFolder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace nimbrel {

namespace {

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::int64_t steadyMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool makePrivateDirs(const std::string& path) {
    if (path.empty())
        return false;
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        const std::string prefix = path.substr(0, pos);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace EventSender {

bool writeToSocket(std::string_view line, const std::string& path,
                   std::chrono::milliseconds timeout) {
    if (path.size() > kMaxSocketPathBytes)
        return false;
    // Non-blocking: a listener whose backlog is full answers EAGAIN at once instead of
    // holding the agent up; the event then goes to the queue.
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
        return false;
    const std::int64_t deadline = steadyMillis() + timeout.count();
    std::size_t written = 0;
    while (written < line.size()) {
        // MSG_NOSIGNAL: a reader that went away gives EPIPE, never a signal that would kill
        // the hook in front of the agent.
        const ssize_t n =
            ::send(fd.get(), line.data() + written, line.size() - written, MSG_NOSIGNAL);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const std::int64_t left = deadline - steadyMillis();
            if (left <= 0)
                return false;
            pollfd pfd{fd.get(), POLLOUT, 0};
            if (::poll(&pfd, 1, static_cast<int>(left)) < 0 && errno != EINTR)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

std::string queueFileName(EpochSeconds now, const std::array<std::uint8_t, 16>& random) {
    std::array<std::uint8_t, 16> b = random;
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
    char uuid[37];
    std::snprintf(uuid, sizeof uuid,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    const double whole = std::isfinite(now) && now > 0 ? std::floor(now) : 0;
    return std::to_string(static_cast<long long>(whole)) + "-" + uuid + ".json";
}

std::string writeToQueue(std::string_view line, const std::string& queueDir, EpochSeconds now) {
    if (!makePrivateDirs(queueDir))
        return {};
    std::array<std::uint8_t, 16> random{};
    if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size()))
        return {};
    const std::string name = queueFileName(now, random);
    // The temporary file lives beside the queue folder, not in it, so a drain running at
    // the same moment never reads a half-written event.
    const auto slash = queueDir.find_last_of('/');
    const std::string parent = slash == std::string::npos || slash == 0
                                   ? std::string(slash == 0 ? "/" : ".")
                                   : queueDir.substr(0, slash);
    const std::string temp = parent + "/.queue-" + name + ".tmp";
    const std::string target = queueDir + "/" + name;
    const int raw =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (raw < 0)
        return {};
    bool ok = true;
    {
        Fd fd(raw);
        std::size_t written = 0;
        while (ok && written < line.size()) {
            const ssize_t n = ::write(fd.get(), line.data() + written, line.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            else if (!(n < 0 && errno == EINTR))
                ok = false;
        }
    }
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return {};
    }
    return target;
}

bool send(const AgentEvent& event, const std::string& socketPath, const std::string& queueDir,
          EpochSeconds now) {
    // A listener or a queue in a folder of another user (or one others can write to) may
    // be theirs: the event goes nowhere rather than to them.
    if (!agentChannelProblem(socketPath, queueDir).empty())
        return false;
    std::string line = encodeEvent(event);
    line.push_back('\n');
    if (writeToSocket(line, socketPath))
        return true;
    writeToQueue(line, queueDir, now);
    return false;
}

} // namespace EventSender

} // namespace nimbrel
