#include "app/Agent/EventSender.h"

#include "app/Agent/AgentFolder.h"
#include "platform/Storage/AtomicWrite.h"

#include <dirent.h>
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

// The folder that holds the queue folder: where its temporaries are made.
std::string parentOf(const std::string& dir) {
    const auto slash = dir.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : dir.substr(0, slash);
}

bool isHexUpper(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "<seconds>-<UUID>.json", as queueFileName() makes them.
bool isQueueName(std::string_view name) {
    const auto dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || name.size() != dash + 1 + 36 + 5)
        return false;
    for (std::size_t i = 0; i < dash; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    const std::string_view uuid = name.substr(dash + 1, 36);
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? uuid[i] != '-' : !isHexUpper(uuid[i]))
            return false;
    }
    return name.substr(dash + 1 + 36) == ".json";
}

// The temporaries of queue files: "<queue name>.nbtmp-XXXXXX" from the atomic writer, and
// ".queue-<queue name>.tmp" from the hook's earlier writer.
bool isQueueTemporaryName(std::string_view name) {
    constexpr std::string_view legacyPrefix = ".queue-";
    constexpr std::string_view legacySuffix = ".tmp";
    if (name.size() > legacyPrefix.size() + legacySuffix.size() &&
        name.substr(0, legacyPrefix.size()) == legacyPrefix &&
        name.substr(name.size() - legacySuffix.size()) == legacySuffix)
        return isQueueName(name.substr(legacyPrefix.size(),
                                       name.size() - legacyPrefix.size() - legacySuffix.size()));
    const auto marker = name.rfind(atomic::kTemporaryMarker);
    if (marker == std::string_view::npos ||
        name.size() != marker + atomic::kTemporaryMarker.size() + 6)
        return false;
    for (std::size_t i = marker + atomic::kTemporaryMarker.size(); i < name.size(); ++i)
        if (!isAlnum(name[i]))
            return false;
    return isQueueName(name.substr(0, marker));
}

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
    const std::string target = queueDir + "/" + queueFileName(now, random);
    // The temporary file lives beside the queue folder, not in it, so a drain running at
    // the same moment never reads a half-written event. No flush to the disk: the hook must
    // not hold the agent up, and an event lost to a power cut is no loss worth that.
    atomic::WriteOptions options;
    options.sync = false;
    options.temporaryDir = parentOf(queueDir);
    if (!atomic::writeFile(target, line, options))
        return {};
    return target;
}

int removeStaleTemporaries(const std::string& queueDir, EpochSeconds now) {
    const std::string parent = parentOf(queueDir);
    DIR* dir = ::opendir(parent.c_str());
    if (dir == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isQueueTemporaryName(name))
            continue;
        const std::string full = parent + "/" + name;
        struct stat st {};
        // A hook may be writing one right now: only those old enough to be abandoned go.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() ||
            !(now - static_cast<double>(st.st_mtime) >= kStaleTemporarySeconds))
            continue;
        if (::unlink(full.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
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
