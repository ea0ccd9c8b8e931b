// Cost of one hook call: the median wall time of `Nimbrel hook --agent claude < payload`
// until its event has reached a listening socket, beside a minimal C sender doing the same
// (process start, connect, write: the floor). Runs are interleaved so both see the same
// machine state. Target: within 2x of the floor.
//
// Usage: bench_hook <Nimbrel> <floor program> [runs]
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kPayload =
    R"({"session_id":"bench-session","transcript_path":"/tmp/none.jsonl","cwd":"/tmp/project",)"
    R"("hook_event_name":"PreToolUse","tool_name":"Bash","tool_input":{"command":"make -j8",)"
    R"("description":"Build"},"model":{"id":"m","display_name":"Model"}})";

// Waits for one connection, reads it to its end; true when a complete line arrived.
bool receiveOne(int listenFd) {
    pollfd pfd{listenFd, POLLIN, 0};
    if (::poll(&pfd, 1, 5000) != 1)
        return false;
    const int fd = ::accept(listenFd, nullptr, nullptr);
    if (fd < 0)
        return false;
    std::string data;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        data.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return !data.empty() && data.back() == '\n';
}

double runOnce(const std::vector<std::string>& args, const std::string& payloadPath, int listenFd,
               char** env) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, payloadPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    const bool delivered = receiveOne(listenFd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!delivered) {
        std::fprintf(stderr, "%s delivered no event\n", argv[0]);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <Nimbrel> <floor program> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 200;
    char tmpl[] = "/tmp/nimbrel-hook-bench-XXXXXX";
    if (!::mkdtemp(tmpl))
        return 1;
    const std::string home = tmpl;
    std::filesystem::create_directories(home + "/.nimbrel");
    const std::string payload = home + "/payload.json";
    std::ofstream(payload) << kPayload;

    const std::string socketPath = home + "/.nimbrel/agents.sock";
    const int listenFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd, 16) != 0) {
        std::perror("socket");
        return 1;
    }

    // The programs see only HOME (and a PATH), as an agent's hook would.
    std::string homeVar = "HOME=" + home;
    std::string pathVar = "PATH=/usr/bin:/bin";
    char* env[] = {homeVar.data(), pathVar.data(), nullptr};

    const std::vector<std::string> hook{argv[1], "hook", "--agent", "claude"};
    const std::vector<std::string> floor{argv[2]};
    std::vector<double> hookTimes, floorTimes;
    for (int i = 0; i < 10; ++i) { // warm the page cache
        runOnce(hook, payload, listenFd, env);
        runOnce(floor, payload, listenFd, env);
    }
    for (int i = 0; i < runs; ++i) {
        hookTimes.push_back(runOnce(hook, payload, listenFd, env));
        floorTimes.push_back(runOnce(floor, payload, listenFd, env));
    }
    ::close(listenFd);
    std::filesystem::remove_all(home);

    const double h = median(hookTimes);
    const double f = median(floorTimes);
    std::printf("hook: Nimbrel hook --agent claude < payload, median %.2f ms over %d runs\n", h,
                runs);
    std::printf("hook: minimal C sender (floor), median %.2f ms\n", f);
    std::printf("hook: ratio %.2fx the floor (target <= 2x)\n", h / f);
    return 0;
}
