/*
 * Receives agent events over a Unix socket and from files in a queue folder, putting both through
 * the same line decoder. start() binds, listens and creates the wake descriptor before it launches
 * the thread for run(), which keeps the client list to itself. stop() clears m_running, signals
 * the eventfd and joins that thread before closing the descriptors it polls. Apart from m_running
 * the members have no lock, so start() and stop() must not overlap. drainQueue() uses none of this
 * state and needs no running server.
 */
#include "app/Agent/EventSocketServer.h"

#include "app/Agent/EventSender.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace nimbrel {

namespace {

// Queue files are one short line each; anything this large is not ours.
constexpr off_t kMaxQueueFileBytes = 4 << 20;

// The copy has no bounds check of its own: callers must first hold the path to
// kMaxSocketPathBytes, which also leaves a zero byte after it from the cleared struct.
sockaddr_un addressFor(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return addr;
}

// True when something accepts connections at the path right now.
bool someoneListens(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const sockaddr_un addr = addressFor(path);
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    // EAGAIN: a live listener with a full backlog still counts as running.
    const bool live = rc == 0 || errno == EAGAIN;
    ::close(fd);
    return live;
}

std::int64_t steadyMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Erasing a Client does not close its descriptor; closeClient or the end of run() has to. The
// deadline is in steadyMillis() time, which changes to the wall clock do not move.
struct Client {
    int fd;
    std::int64_t deadline;
    std::unique_ptr<EventLineSplitter> splitter;
};

} // namespace

std::string EventSocketServer::Error::describe() const {
    switch (kind) {
    case Kind::create:
        return "create(" + std::to_string(code) + ")";
    case Kind::bind:
        return "bind(" + std::to_string(code) + ")";
    case Kind::listen:
        return "listen(" + std::to_string(code) + ")";
    case Kind::pathTooLong:
        return "pathTooLong";
    case Kind::inUse:
        return "inUse";
    }
    return "unknown";
}

EventSocketServer::EventSocketServer(std::string path, Limits limits)
    : m_path(std::move(path)), m_limits(limits) {}

EventSocketServer::~EventSocketServer() {
    stop();
}

std::optional<EventSocketServer::Error> EventSocketServer::start(AgentEventHandler onEvent) {
    if (m_running.load())
        return std::nullopt;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Error{Error::Kind::create, errno};
    if (m_path.size() > kMaxSocketPathBytes) {
        ::close(fd);
        return Error{Error::Kind::pathTooLong};
    }
    struct stat existing {};
    if (::lstat(m_path.c_str(), &existing) == 0) {
        if (S_ISSOCK(existing.st_mode) && someoneListens(m_path)) {
            ::close(fd);
            return Error{Error::Kind::inUse};
        }
        // bind() fails with EADDRINUSE while anything exists at the path, so a leftover entry goes
        // first. A directory stays, and the bind below then reports the error.
        if (!S_ISDIR(existing.st_mode))
            ::unlink(m_path.c_str());
    }
    const sockaddr_un addr = addressFor(m_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        // Saved at once, because close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        return Error{Error::Kind::bind, err};
    }
    ::chmod(m_path.c_str(), 0600);
    struct stat bound {};
    if (::lstat(m_path.c_str(), &bound) == 0) {
        // Device and inode identify the socket file made here; stop() compares them before it
        // unlinks the path.
        m_boundDev = bound.st_dev;
        m_boundIno = bound.st_ino;
    }
    if (::listen(fd, 16) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(m_path.c_str());
        return Error{Error::Kind::listen, err};
    }
    // close() does not wake a thread blocked on the descriptor on Linux, so the loop polls
    // this eventfd beside the socket.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(m_path.c_str());
        return Error{Error::Kind::create, err};
    }
    // Set before the thread starts: run() reads both descriptors without a lock, and its loop
    // would end at the first check if m_running were still false.
    m_listenFd = fd;
    m_running.store(true);
    m_thread = std::thread([this, handler = std::move(onEvent)]() mutable { run(handler); });
    return std::nullopt;
}

void EventSocketServer::stop() {
    // A repeated call, such as the destructor's after an explicit stop(), gets false here and
    // leaves the path alone.
    const bool wasRunning = m_running.exchange(false);
    if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
    // Joining comes before the closes, since a descriptor number closed under a polling thread
    // could be reused for something else. The handler runs on this thread, so it must not call
    // stop().
    if (m_thread.joinable())
        m_thread.join();
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
    }
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
        m_wakeFd = -1;
    }
    // Remove only our own socket: a later instance may have bound a new one at the path.
    if (wasRunning) {
        struct stat st {};
        if (::lstat(m_path.c_str(), &st) == 0 && st.st_dev == m_boundDev && st.st_ino == m_boundIno)
            ::unlink(m_path.c_str());
    }
}

void EventSocketServer::run(AgentEventHandler onEvent) {
    std::vector<Client> clients;
    char buf[4096];
    // With finish set, at end of stream, a last line without a line feed is still delivered; after
    // a read error or a missed deadline the partial line is dropped.
    auto closeClient = [&clients](std::size_t i, bool finish) {
        if (finish)
            clients[i].splitter->finish();
        ::close(clients[i].fd);
        clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
    };
    bool backOff = false;
    while (m_running.load()) {
        // Rebuilt on each pass with a fixed layout: slot 0 is the wake-up, slot 1 the listener,
        // and client i sits at i + 2.
        std::vector<pollfd> fds;
        fds.push_back({m_wakeFd, POLLIN, 0});
        const bool acceptMore = !backOff && static_cast<int>(clients.size()) < m_limits.maxClients;
        // poll() ignores a negative descriptor, so at the client limit or during a back-off new
        // connections wait in the backlog while the slot numbers stay the same.
        fds.push_back({acceptMore ? m_listenFd : -1, POLLIN, 0});
        for (const Client& c : clients)
            fds.push_back({c.fd, POLLIN, 0});
        int timeout = -1; // no clients: sleep until a connection or the wake-up
        const std::int64_t now = steadyMillis();
        // The nearest deadline sets the sleep: clients with 1500 and 300 ms left give 300, and a
        // back-off cuts that to 50. An overdue client gives 0, so poll() returns at once.
        for (const Client& c : clients) {
            const int left = static_cast<int>(std::max<std::int64_t>(0, c.deadline - now));
            timeout = timeout < 0 ? left : std::min(timeout, left);
        }
        if (backOff)
            timeout = timeout < 0 ? 50 : std::min(timeout, 50);
        const int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR)
            break;
        backOff = false;
        if (!m_running.load() || (fds[0].revents & POLLIN))
            break;
        // Clients first, from the back so erasing keeps the indices of the rest valid.
        for (std::size_t i = clients.size(); i-- > 0;) {
            const short revents = fds[i + 2].revents;
            if (revents & (POLLIN | POLLHUP | POLLERR)) {
                // One read of at most 4096 bytes per client and pass keeps a busy sender from
                // starving the others; poll() reports any remaining bytes again on the next pass.
                const ssize_t n = ::read(clients[i].fd, buf, sizeof buf);
                if (n > 0) {
                    clients[i].splitter->feed(std::string_view(buf, static_cast<std::size_t>(n)));
                } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                    closeClient(i, n == 0);
                    continue;
                }
            }
            // A client that is too slow loses its unfinished line, nothing more.
            if (steadyMillis() >= clients[i].deadline)
                closeClient(i, false);
        }
        if (fds[1].fd >= 0 && (fds[1].revents & POLLIN)) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // These mean the listening descriptor itself is unusable, so trying again could
                // not succeed.
                if (errno == EBADF || errno == EINVAL || errno == ENOTSOCK)
                    break;
                if (errno != EINTR && errno != ECONNABORTED && errno != EAGAIN)
                    backOff = true; // out of descriptors or memory: try again in 50 ms
                continue;
            }
            ucred cred{};
            socklen_t len = sizeof cred;
            if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 ||
                cred.uid != ::getuid()) {
                ::close(fd);
                continue;
            }
            // Added only after the client loop, whose indices must match the fds built for this
            // pass. The deadline counts from the accept and later reads do not extend it. Each
            // client has its own splitter, so partial lines from two connections never mix.
            clients.push_back(
                {fd, steadyMillis() + m_limits.clientDeadline.count(),
                 std::make_unique<EventLineSplitter>(onEvent, m_limits.maxLineBytes)});
        }
    }
    // Unfinished lines are dropped on shutdown; complete ones have already reached the handler.
    for (Client& c : clients)
        ::close(c.fd);
}

void EventSocketServer::drainQueue(const std::string& directory, const AgentEventHandler& onEvent) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    // Names begin with whole seconds, so 1700000000-... comes before 1700000005-...; files from
    // the same second follow the order of their random UUIDs.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = directory + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            ::rmdir(path.c_str()); // only when empty: never walk into a folder
            continue;
        }
        if (S_ISREG(st.st_mode)) {
            // O_NONBLOCK and O_NOFOLLOW: if the entry was swapped for a FIFO or a link since
            // the lstat, the open neither hangs nor leaves the folder.
            const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                struct stat opened {};
                if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                    opened.st_size <= kMaxQueueFileBytes) {
                    std::string data;
                    char buf[8192];
                    for (;;) {
                        const ssize_t n = ::read(fd, buf, sizeof buf);
                        // The cap is checked again because the file may grow after the fstat;
                        // reading then stops and what was collected so far is decoded.
                        if (n > 0 && data.size() + static_cast<std::size_t>(n) <=
                                         static_cast<std::size_t>(kMaxQueueFileBytes))
                            data.append(buf, static_cast<std::size_t>(n));
                        else if (!(n < 0 && errno == EINTR))
                            break;
                    }
                    // Deletion follows decoding, so if the process dies in between, the next drain
                    // delivers the same events again instead of losing them.
                    decodeEventLines(data, onEvent);
                }
                ::close(fd);
            }
        }
        ::unlink(path.c_str());
    }
}

} // namespace nimbrel
