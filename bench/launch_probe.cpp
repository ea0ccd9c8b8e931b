// Start-up and resident cost of a windowed program beside a peer, both started the same way
// on the current X display: the time from spawning the program to the X server mapping its
// first top-level window, and its memory at given seconds after start (anonymous resident
// memory, resident memory and private memory). Runs alternate between the two programs so
// both see the same machine state; the figures are medians.
//
// Usage: bench_launch_probe <label> <program> <peer label> <peer program> [runs]
//                           [seconds after start, comma-separated: 4,10]
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Each run connects to the X server, subscribes to window maps, spawns one program and times its
// first map from a clock started just before the spawn. It then samples the program's /proc
// figures at moments counted from that same start, stops it and waits for it to exit, so two runs
// never overlap. The main function discards one warm-up run per program, collects Samples
// alternately for both, and reduces each figure to a median and a ratio.
extern char** environ;

namespace {

struct Memory {
    // All three figures are in kB, the unit /proc reports; they are divided by 1024 only when
    // printed.
    long anonKb = 0;
    long rssKb = 0;
    long privateKb = 0;
};

struct Sample {
    // Stays -1 until a map is seen; the wait loop uses the negative value as its "not yet" test.
    double mapMs = -1;
    std::vector<Memory> memory; // one for each time asked for
};

// Sums the values of the lines that begin with the key: "VmRSS:   20480 kB" adds 20480, as
// extraction skips the blanks and stops before the unit. A file that cannot be opened or a key
// that is absent gives 0.
long statusField(pid_t pid, const std::string& file, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    long total = 0;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            std::istringstream fields(line.substr(key.size()));
            long kb = 0;
            fields >> kb;
            total += kb;
        }
    }
    return total;
}

Memory memoryOf(pid_t pid) {
    Memory m;
    m.anonKb = statusField(pid, "status", "RssAnon:");
    m.rssKb = statusField(pid, "status", "VmRSS:");
    // Clean and dirty private pages together are the memory this process shares with no other;
    // smaps_rollup already totals them over its mappings.
    m.privateKb = statusField(pid, "smaps_rollup", "Private_Clean:") +
                  statusField(pid, "smaps_rollup", "Private_Dirty:");
    return m;
}

Sample runOnce(const std::string& program, const std::vector<double>& times) {
    Sample sample;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "launch probe: no X display\n");
        std::exit(1);
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // On the root window this mask reports maps of its direct children, whichever client owns
    // them, so nothing else should map windows during a run.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // The reply is not needed, but waiting for it proves the server has handled the mask request
    // above. Without this round trip the program could map its window before the subscription took
    // effect.
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1 /*O_WRONLY*/, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1 /*O_WRONLY*/, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);

    // Bounds the wait for a program that never maps a window; its memory is still sampled
    // afterwards.
    const auto deadline = start + std::chrono::seconds(20);
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (sample.mapMs < 0 && std::chrono::steady_clock::now() < deadline) {
        // The queue is emptied before polling because xcb may already have read events off the
        // socket, where poll() would not see them.
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            // The mask clears the top bit, which marks events sent by another client. The second
            // test keeps the first map's time while the rest of the queue is drained.
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && sample.mapMs < 0)
                sample.mapMs = std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
            free(event);
        }
        if (sample.mapMs < 0)
            poll(&fd, 1, 50);
    }
    xcb_disconnect(x);

    for (double seconds : times) {
        // Sleeping until an absolute moment keeps the time spent on earlier readings from shifting
        // later ones; a moment already past returns at once.
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                  std::chrono::duration<double>(seconds)));
        sample.memory.push_back(memoryOf(pid));
    }
    kill(pid, SIGTERM);
    int status = 0;
    // Reaps the child and blocks until it has really gone.
    waitpid(pid, &status, 0);
    return sample;
}

// Needs at least one sample. With an even count it takes the upper middle value: of 4 samples,
// index 2, the third smallest.
template <typename Get> double median(const std::vector<Sample>& samples, Get get) {
    std::vector<double> v;
    for (const Sample& s : samples)
        v.push_back(get(s));
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Entries that are not positive numbers are dropped: "10,x,4" gives {4, 10}. The result is
// ascending, as the sampling loop needs, and never empty.
std::vector<double> parseTimes(const char* text) {
    std::vector<double> times;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (const double t = std::atof(item.c_str()); t > 0)
            times.push_back(t);
    std::sort(times.begin(), times.end());
    return times.empty() ? std::vector<double>{4, 10} : times;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: %s <label> <program> <peer label> <peer program> [runs] "
                     "[seconds after start, comma-separated]\n",
                     argv[0]);
        return 2;
    }
    const std::string label = argv[1], program = argv[2], peerLabel = argv[3], peer = argv[4];
    // Text that is not a number becomes 0 and is raised to 1, so the medians have a sample.
    const int runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 5;
    const std::vector<double> times = parseTimes(argc > 6 ? argv[6] : "4,10");

    runOnce(program, {0.5}); // warm the page cache
    runOnce(peer, {0.5});
    std::vector<Sample> ours, theirs;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(runOnce(program, times));
        theirs.push_back(runOnce(peer, times));
    }
    const auto map = [](const Sample& s) {
        return s.mapMs;
    };
    const double m1 = median(ours, map), m2 = median(theirs, map);
    std::printf("launch: %s to first window mapped %.0f ms, %s %.0f ms (median of %d), "
                "ratio %.2f (target <= 2)\n",
                label.c_str(), m1, peerLabel.c_str(), m2, runs, m1 / m2);
    // Index t is valid in each sample because runOnce stores one Memory per requested time, in the
    // same order.
    for (size_t t = 0; t < times.size(); ++t) {
        const auto anon = [t](const Sample& s) {
            return s.memory[t].anonKb / 1024.0;
        };
        const auto rss = [t](const Sample& s) {
            return s.memory[t].rssKb / 1024.0;
        };
        const auto uss = [t](const Sample& s) {
            return s.memory[t].privateKb / 1024.0;
        };
        const double a1 = median(ours, anon), a2 = median(theirs, anon);
        std::printf("memory %.0f s after start: %s anonymous %.1f MB, %s %.1f MB, ratio %.2f "
                    "(target <= 3); private %.1f / %.1f MB; resident %.1f / %.1f MB\n",
                    times[t], label.c_str(), a1, peerLabel.c_str(), a2, a1 / a2, median(ours, uss),
                    median(theirs, uss), median(ours, rss), median(theirs, rss));
    }
    return 0;
}
