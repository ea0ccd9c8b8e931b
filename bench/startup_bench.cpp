// Measures the start-up cost of the Nimbrel entry alone against a plain C program.
//
// The entry is copied into a temporary folder without the application library beside it,
// so it starts, finds no library, reports that and exits: exactly the work the entry does
// before it hands over (process start, its own dynamic linking, the lookup). Runs are
// interleaved so both programs see the same machine state; the figure is the median.
//
// Usage: bench_startup <Nimbrel> <plain C program> [runs]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

double runOnce(const std::string& program) {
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
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <Nimbrel> <plain C program> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::max(10, std::atoi(argv[3])) : 300;
    namespace fs = std::filesystem;
    const fs::path tmp = fs::temp_directory_path() / ("nimbrel-bench-" + std::to_string(getpid()));
    fs::create_directories(tmp / "bin");
    const fs::path entry = tmp / "bin" / "Nimbrel";
    fs::copy_file(argv[1], entry);
    const std::string plain = argv[2];

    for (int i = 0; i < 20; ++i) { // warm the page cache
        runOnce(entry);
        runOnce(plain);
    }
    std::vector<double> entryTimes, plainTimes;
    for (int i = 0; i < runs; ++i) {
        entryTimes.push_back(runOnce(entry));
        plainTimes.push_back(runOnce(plain));
    }
    fs::remove_all(tmp);

    const double e = median(entryTimes);
    const double p = median(plainTimes);
    std::printf("startup: Nimbrel entry %.0f us, plain C program %.0f us (median of %d), "
                "ratio %.2f\n",
                e, p, runs, e / p);
    return 0;
}
