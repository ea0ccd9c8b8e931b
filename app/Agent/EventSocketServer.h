#pragma once

#include "app/Agent/EventLines.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace nimbrel {

// The application's end of the agent channel: a Unix socket (0600, in the 0700 folder) that
// accepts connections from the same user only, reading each as event lines. Its loop runs
// on a thread of its own and calls the handler there, in line order; the owner moves
// events to its own thread.
class EventSocketServer {
public:
    struct Error {
        enum class Kind { create, bind, listen, pathTooLong, inUse };
        Kind kind;
        int code = 0; // errno where the kind has one

        bool operator==(const Error&) const = default;
        // "pathTooLong", "bind(13)": the case name with its number.
        std::string describe() const;
    };

    struct Limits {
        // A client that has not finished by then is dropped; its complete lines count.
        std::chrono::milliseconds clientDeadline{2000};
        std::size_t maxLineBytes = kMaxEventLineBytes;
        int maxClients = 32;
    };

    explicit EventSocketServer(std::string path) : EventSocketServer(std::move(path), Limits{}) {}
    EventSocketServer(std::string path, Limits limits);
    ~EventSocketServer();
    EventSocketServer(const EventSocketServer&) = delete;
    EventSocketServer& operator=(const EventSocketServer&) = delete;

    // Binds and listens. A socket file left by an ended process is replaced; one that a
    // running instance still answers on is left alone (Error::inUse).
    std::optional<Error> start(AgentEventHandler onEvent);
    // Ends the loop (woken through its own descriptor) and removes the socket file if it is
    // still the one this server bound.
    void stop();
    bool isRunning() const { return m_running.load(); }
    const std::string& path() const { return m_path; }

    // Reads, hands over and deletes every entry of the queue folder, oldest name first, on
    // the caller's thread. Only regular files are opened (a FIFO is never waited on) and
    // their size is capped; subfolders are not entered.
    static void drainQueue(const std::string& directory, const AgentEventHandler& onEvent);

private:
    void run(AgentEventHandler onEvent);

    const std::string m_path;
    const Limits m_limits;
    std::atomic<bool> m_running{false};
    int m_listenFd = -1;
    int m_wakeFd = -1;
    dev_t m_boundDev = 0;
    ino_t m_boundIno = 0;
    std::thread m_thread;
};

} // namespace nimbrel
