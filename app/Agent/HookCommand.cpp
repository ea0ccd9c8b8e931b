/*
 * Turns one hook invocation into at most one event and hands it to EventSender. runHookCommand()
 * tries the arguments first and reads the payload from stdinFd only when they yield no event. A
 * late, oversized or unreadable payload means that nothing is sent, and the exit code is still 0.
 */
#include "app/Agent/HookCommand.h"

#include "app/Agent/ActivityFormatter.h"
#include "app/Agent/EventSender.h"
#include "app/Agent/HookPayloads.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace nimbrel {

std::optional<std::string> readBounded(int fd, std::size_t maxBytes,
                                       std::chrono::milliseconds timeout) {
    using SteadyClock = std::chrono::steady_clock;
    // One deadline covers the whole read, so a writer that trickles bytes cannot extend it. Data
    // is returned only at end of input; a timeout discards whatever has arrived.
    const auto deadline = SteadyClock::now() + timeout;
    std::string data;
    char buf[16384];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return std::nullopt;
        if (ready == 0)
            return std::nullopt;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            return data;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return std::nullopt;
        }
        // Exactly maxBytes is accepted: with a limit of 100 and 90 bytes held, 10 more fit, while
        // 11 give up the whole payload.
        if (data.size() + static_cast<std::size_t>(n) > maxBytes)
            return std::nullopt;
        data.append(buf, static_cast<std::size_t>(n));
    }
}

int runHookCommand(const std::vector<std::string>& args, int stdinFd) {
    try {
        // The hook's one reading of the clock: every event it builds carries this time.
        const EpochSeconds now =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        const HookArguments parsed = HookArguments::parse(args);
        std::optional<AgentEvent> event = parsed.makeEvent(now);
        if (!event) {
            if (const auto payload =
                    readBounded(stdinFd, kMaxHookPayloadBytes, kHookStdinTimeout)) {
                ActivityFormatter formatter;
                event = eventFromPayload(parsed.kind(), *payload, now, formatter);
            }
        }
        // The result is ignored because false also covers an event that was queued, and the exit
        // code would not change either way.
        if (event)
            EventSender::send(*event, AgentPaths::socketPath(), AgentPaths::queueDir(), now);
    } catch (...) {
        // Nothing may fail the agent: out of memory or a library error ends as a quiet exit.
    }
    return 0;
}

} // namespace nimbrel
