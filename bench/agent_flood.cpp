// The load side of the agent soak (agent_soak.sh): sends agent events to the island's socket
// the way the hook command does (one connection per event), and writes large transcripts.
//
// Usage:
//   bench_agent_flood sessions <socket> <count>     one event each for <count> new sessions
//   bench_agent_flood event <socket> <session> <transcript>
//   bench_agent_flood transcript <path> <megabytes> Claude-format lines with token counts
#include "app/Agent/AgentModels.h"
#include "app/Agent/EventSender.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

using namespace nimbrel;

namespace {

EpochSeconds now() {
    return static_cast<EpochSeconds>(std::time(nullptr));
}

// Unlike the hook, waits for a full backlog instead of queueing: every event is meant to
// reach the running island.
bool deliver(const AgentEvent& event, const std::string& socket) {
    const std::string line = encodeEvent(event) + "\n";
    for (int attempt = 0; attempt < 2000; ++attempt) {
        if (EventSender::writeToSocket(line, socket))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

int sessions(const std::string& socket, int count) {
    int sent = 0;
    for (int i = 0; i < count; ++i) {
        AgentEvent e;
        e.sessionId = "soak-" + std::to_string(i);
        e.agentKind = AgentKind::claude;
        e.eventName = "PreToolUse";
        e.project = "/soak/project-" + std::to_string(i);
        e.message = "Bash: make -j8";
        e.timestamp = now();
        sent += deliver(e, socket) ? 1 : 0;
    }
    std::printf("%d\n", sent);
    return sent == count ? 0 : 1;
}

int event(const std::string& socket, const std::string& session, const std::string& transcript) {
    AgentEvent e;
    e.sessionId = session;
    e.agentKind = AgentKind::claude;
    e.eventName = "PreToolUse";
    e.project = "/soak/transcript";
    e.transcriptPath = transcript;
    e.timestamp = now();
    return deliver(e, socket) ? 0 : 1;
}

int transcript(const std::string& path, long megabytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 1;
    const std::string text(900, 'x');
    const std::string line =
        R"({"type":"assistant","message":{"model":"soak","content":[{"type":"text","text":")" +
        text +
        R"("}],"usage":{"input_tokens":3,"output_tokens":4}}})"
        "\n";
    const long long target = static_cast<long long>(megabytes) << 20;
    long long written = 0;
    while (written < target) {
        if (std::fwrite(line.data(), 1, line.size(), f) != line.size()) {
            std::fclose(f);
            return 1;
        }
        written += static_cast<long long>(line.size());
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "sessions" && argc == 4)
        return sessions(argv[2], std::atoi(argv[3]));
    if (mode == "event" && argc == 5)
        return event(argv[2], argv[3], argv[4]);
    if (mode == "transcript" && argc == 4)
        return transcript(argv[2], std::atol(argv[3]));
    std::fprintf(stderr, "usage: bench_agent_flood sessions <socket> <count> | event <socket> "
                         "<session> <transcript> | transcript <path> <megabytes>\n");
    return 2;
}
