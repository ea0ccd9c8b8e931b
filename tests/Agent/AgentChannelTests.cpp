// The local channel: the socket server, the sender against it, and the queue drain.
#include "app/Agent/EventSender.h"
#include "app/Agent/EventSocketServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

using namespace nimbrel;
using namespace std::chrono_literals;

namespace {

// Collects events from the server's thread and lets the test wait for them.
class Inbox {
public:
    // The handler keeps a pointer to this Inbox, so the Inbox has to outlive the server that calls
    // it. Tests get that by using the fixture's member or by declaring their own Inbox before the
    // server.
    AgentEventHandler handler() {
        return [this](const AgentEvent& e) {
            const std::lock_guard lock(m_mutex);
            m_events.push_back(e);
            m_cv.notify_all();
        };
    }
    // Returns a copy of what has arrived once there are n events or the time is up. A timeout is
    // not reported, so callers check the size themselves.
    std::vector<AgentEvent> waitFor(std::size_t n, std::chrono::milliseconds timeout = 3s) {
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, timeout, [&] { return m_events.size() >= n; });
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<AgentEvent> m_events;
};

// The four empty braces leave the optional fields unset, and the fixed timestamp lets two events
// built from the same id compare equal.
AgentEvent event(const std::string& id, const std::string& name = "Stop") {
    return {id, AgentKind::claude, name, {}, {}, {}, {}, 1765880000};
}

std::string line(const AgentEvent& e) {
    return encodeEvent(e) + "\n";
}

// A raw client: connects and writes what the test gives, holding the connection open until
// destroyed.
class RawClient {
public:
    explicit RawClient(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The path must be shorter than sun_path. Zeroing the struct first supplies the
        // terminating null that this copy leaves out.
        std::memcpy(addr.sun_path, path.data(), path.size());
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() { ::close(m_fd); }
    bool connected() const { return m_connected; }
    // MSG_NOSIGNAL turns a write to a connection the server has closed into a false result;
    // without it SIGPIPE would end the whole test program.
    bool write(std::string_view data) {
        return ::send(m_fd, data.data(), data.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(data.size());
    }

private:
    int m_fd;
    bool m_connected = false;
};

class Channel : public ::testing::Test {
protected:
    std::string path() const { return dir.path().toStdString() + "/agents.sock"; }
    std::string queue() const { return dir.path().toStdString() + "/queue"; }
    // The result of mkdir is ignored because the folder already exists from the second file on.
    void writeFile(const std::string& name, const std::string& contents) {
        ::mkdir(queue().c_str(), 0700);
        std::ofstream(queue() + "/" + name, std::ios::binary) << contents;
    }
    // drainQueue is static, so the queue can be read back without a running server.
    std::vector<AgentEvent> drain() {
        std::vector<AgentEvent> out;
        EventSocketServer::drainQueue(queue(), [&out](const AgentEvent& e) { out.push_back(e); });
        return out;
    }
    QTemporaryDir dir;
    Inbox inbox;
};

} // namespace

TEST_F(Channel, TwoEventsInOneConnectionArriveInOrder) {
    EventSocketServer server(path());
    ASSERT_EQ(server.start(inbox.handler()), std::nullopt);
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    {
        RawClient client(path());
        ASSERT_TRUE(client.connected());
        // The second event ends in a bare carriage return with no newline, so it is complete only
        // when the client closes at the end of this block. The garbage and the blank line between
        // the two must yield nothing.
        ASSERT_TRUE(
            client.write(line(event("a")) + "garbage\r\n\r\n" + encodeEvent(event("b")) + "\r"));
    }
    const auto events = inbox.waitFor(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].sessionId, "a");
    EXPECT_EQ(events[1].sessionId, "b");
}

TEST_F(Channel, LargeEventArrivesWholeAndOverlongLineSparesTheNext) {
    EventSocketServer::Limits limits;
    // 64 KiB lies between the two sizes used below: the 20000-byte message fits, the line of 100
    // KiB does not.
    limits.maxLineBytes = 64 * 1024;
    EventSocketServer server(path(), limits);
    ASSERT_EQ(server.start(inbox.handler()), std::nullopt);
    AgentEvent big = event("big");
    big.message = std::string(20000, 'm');
    EXPECT_TRUE(EventSender::writeToSocket(line(big), path()));
    {
        RawClient client(path());
        ASSERT_TRUE(client.write(std::string(100 * 1024, 'x') + "\n" + line(event("after"))));
    }
    const auto events = inbox.waitFor(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], big);
    EXPECT_EQ(events[1].sessionId, "after");
}

TEST_F(Channel, SlowClientDoesNotHoldUpOthersAndIsDroppedAtItsDeadline) {
    EventSocketServer::Limits limits;
    // The sleep of 500 ms further down has to stay longer than this deadline.
    limits.clientDeadline = 300ms;
    EventSocketServer server(path(), limits);
    ASSERT_EQ(server.start(inbox.handler()), std::nullopt);
    RawClient slow(path());
    // One finished line and one without its newline. The finished one must be delivered while the
    // connection is still open, not held back until it closes.
    ASSERT_TRUE(slow.write(line(event("slow-complete")) + encodeEvent(event("slow-partial"))));
    EXPECT_TRUE(EventSender::writeToSocket(line(event("fast")), path()));
    auto events = inbox.waitFor(2);
    // These are slow-complete and fast. Their order is not checked, since they come over separate
    // connections.
    ASSERT_EQ(events.size(), 2u);
    std::this_thread::sleep_for(500ms);
    // After the deadline the server has closed the connection: the write may fail, and the
    // half line must not be completed by it.
    slow.write("\n");
    std::this_thread::sleep_for(100ms);
    // Asks for a third event that must not come, so this normally runs into its 100 ms timeout and
    // returns the same two.
    events = inbox.waitFor(3, 100ms);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Channel, StaleSocketIsReplacedButALiveOneIsNotStolen) {
    {
        // A socket file left by a process that ended.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path().data(), path().size());
        // Binding creates the file, and closing the descriptor does not remove it. What remains is
        // a path that exists with nobody listening.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    EventSocketServer first(path());
    ASSERT_EQ(first.start(inbox.handler()), std::nullopt);
    EventSocketServer second(path());
    const auto error = second.start([](const AgentEvent&) {});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, EventSocketServer::Error::Kind::inUse);
    second.stop(); // must not remove the first server's socket
    EXPECT_TRUE(EventSender::writeToSocket(line(event("still")), path()));
    EXPECT_EQ(inbox.waitFor(1).size(), 1u);
    first.stop();
    EXPECT_NE(::access(path().c_str(), F_OK), 0) << "stop removes the socket file";
    EXPECT_FALSE(first.isRunning());
}

TEST_F(Channel, PathLengthLimit) {
    // Padded under the temp folder to exactly 103 and 104 bytes.
    const std::string base = dir.path().toStdString() + "/";
    const auto padded = [&](std::size_t total) {
        // The 5 is the length of ".sock". With a base of 20 bytes, a total of 103 takes 78
        // letters: 20 + 78 + 5. The base must leave room for the suffix, or the unsigned
        // subtraction wraps.
        return base + std::string(total - base.size() - 5, 'p') + ".sock";
    };
    const std::string ok = padded(103);
    const std::string tooLong = padded(104);
    ASSERT_EQ(ok.size(), 103u);
    EventSocketServer server(ok);
    ASSERT_EQ(server.start(inbox.handler()), std::nullopt);
    EXPECT_TRUE(EventSender::send(event("p"), ok, queue(), 1));
    EXPECT_EQ(inbox.waitFor(1).size(), 1u);

    EventSocketServer longServer(tooLong);
    EXPECT_EQ(longServer.start([](const AgentEvent&) {}),
              EventSocketServer::Error{EventSocketServer::Error::Kind::pathTooLong});
    EXPECT_FALSE(EventSender::send(event("q"), tooLong, queue(), 1));
    // Exactly one event, "q": the send that failed over the socket was queued, and the earlier one
    // that succeeded was not queued as well.
    EXPECT_EQ(drain().size(), 1u);
}

TEST_F(Channel, ErrorDescriptions) {
    using K = EventSocketServer::Error::Kind;
    EXPECT_EQ((EventSocketServer::Error{K::pathTooLong}.describe()), "pathTooLong");
    // A second value is added in parentheses; without one the name stands alone, as above.
    EXPECT_EQ((EventSocketServer::Error{K::bind, 13}.describe()), "bind(13)");
}

TEST_F(Channel, DrainIsOldestFirstReadsStrayFilesAndEmptiesTheFolder) {
    // The later file is written first, so the expected order can come only from the seconds in the
    // names, not from the order of creation. The stray name sorts after the digits.
    writeFile("1765880010-B.json", line(event("later")));
    writeFile("1765880002-A.json", line(event("earlier")) + line(event("earlier-2")));
    writeFile("stray.txt", line(event("stray")));
    writeFile("junk.json", "not an event\n");
    const auto events = drain();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].sessionId, "earlier");
    EXPECT_EQ(events[1].sessionId, "earlier-2");
    EXPECT_EQ(events[2].sessionId, "later");
    EXPECT_EQ(events[3].sessionId, "stray");
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(::rmdir(queue().c_str()), 0) << "every entry was deleted";
}

TEST_F(Channel, DrainNeverWaitsOnAFifoNorEntersFolders) {
    writeFile("1-a.json", line(event("a")));
    // Opening a FIFO for reading blocks until a writer appears, and here none ever does. Its name
    // sorts between two good files, so a drain that stopped at it would lose "b".
    ASSERT_EQ(::mkfifo((queue() + "/2-fifo.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((queue() + "/3-dir").c_str(), 0700), 0);
    std::ofstream(queue() + "/3-dir/inner.json") << line(event("inner"));
    writeFile("4-b.json", line(event("b")));
    const auto events = drain(); // a hang here is the fault
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].sessionId, "a");
    EXPECT_EQ(events[1].sessionId, "b");
    // The FIFO is deleted unread, while the folder stays with its contents untouched.
    EXPECT_NE(::access((queue() + "/2-fifo.json").c_str(), F_OK), 0);
    EXPECT_EQ(::access((queue() + "/3-dir/inner.json").c_str(), F_OK), 0);
}

TEST_F(Channel, SenderQueueFileIsDrainedByTheNextStart) {
    // False means that the event did not go over the socket, even though it was saved to the
    // queue.
    EXPECT_FALSE(EventSender::send(event("queued"), path(), queue(), 1765880000));
    const auto events = drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], event("queued"));
}

// A listener or queue in a folder that others can write to may be theirs: the sender hands
// the event to neither.
TEST_F(Channel, SenderHandsNothingToAFolderOthersCanWriteTo) {
    Inbox other;
    EventSocketServer server(path());
    ASSERT_EQ(server.start(other.handler()), std::nullopt);
    ASSERT_EQ(::mkdir(queue().c_str(), 0700), 0);
    const std::pair<const char*, std::string> opened[] = {
        {"the channel folder", dir.path().toStdString()}, {"the queue folder", queue()}};
    // Each round opens one of the two folders and keeps the other private, so either one alone
    // must be enough to make the sender refuse.
    for (const auto& [name, folder] : opened) {
        SCOPED_TRACE(name);
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
        EXPECT_FALSE(EventSender::send(event("s"), path(), queue(), 1765880000));
        // With the server gone the queue is the only way left, so the second send shows that this
        // is refused too.
        server.stop();
        EXPECT_FALSE(EventSender::send(event("s"), path(), queue(), 1765880000));
        EXPECT_TRUE(drain().empty()) << "nothing was queued";
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
        ASSERT_EQ(server.start(other.handler()), std::nullopt);
    }
    // Closed again, the same send arrives.
    EXPECT_TRUE(EventSender::send(event("s"), path(), queue(), 1765880000));
    // The Inbox has collected since the start of the test, so a count of one also shows that no
    // refused send got through.
    EXPECT_EQ(other.waitFor(1).size(), 1u);
}
