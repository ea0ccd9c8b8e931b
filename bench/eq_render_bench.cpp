// Speed of the equaliser's audio chain on one core, beside sox and ffmpeg running the same
// ten bands over the same signal in the same run (target: at least 1,000× real time).
//
// The chain is what the audio threads do for each block: capture into the ring, the render
// callback (ring, application slots, analyser feed, width and balance), the headroom gain, ten
// peaking bands in double and the limiter. The signal is a loud tone with noise, so the
// limiter works. The spectrum analyser runs on the main thread only while the panel is shown;
// its cost is printed on its own line.
//
// The peers get the same 48 kHz stereo signal as raw floats and apply ten one-octave peaking
// bands with the same gains and nothing else. Their figures are CPU time of the whole process
// ("run") and of the filters alone (the run less a run of the same file without filters).
// A peer that is not installed prints "n/a".
//
// Every figure is the best of several runs of CPU time, so other work on the machine weighs
// as little as it can.
#include "app/Equalizer/EqRenderer.h"
#include "app/Equalizer/EqShared.h"
#include "app/Equalizer/SpectrumAnalyser.h"
#include "platform/Storage/AtomicWrite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace nimbrel;

constexpr double kRate = 48000;
constexpr int kSeconds = 30;
constexpr std::size_t kBlock = 512;
constexpr int kRuns = 5;
constexpr int kPeerRuns = 3;
// The peers read the signal this many times over, so that their start-up (for ffmpeg, some
// tenths of a second of loading libraries) weighs little beside the filtering.
constexpr int kPeerRepeats = 8;
// The "Acoustic" preset, loud enough with the preamp that the limiter has work.
constexpr EqGains kGains{5, 4.9, 4, 1, 2, 1.8, 3.5, 4.1, 3.6, 2.2};
constexpr double kPreamp = 6.0;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::vector<float> makeSignal() {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
    const auto frames = std::size_t(kRate) * kSeconds;
    std::vector<float> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto tone = float(0.4 * std::sin(2 * std::numbers::pi * 440 * double(i) / kRate));
        out[2 * i] = tone + noise(rng);
        out[2 * i + 1] = tone + noise(rng);
    }
    return out;
}

// CPU seconds of the chain over the whole signal, best of kRuns.
double chainSeconds(const std::vector<float>& signal) {
    double best = 1e9;
    std::vector<float> out(kBlock * 2);
    float sink = 0;
    for (int run = 0; run < kRuns; ++run) {
        EqShared shared;
        shared.setGains(kGains, kPreamp);
        shared.setWidth(1.3);
        shared.setBalance(0.2);
        EqRenderer renderer(shared);
        renderer.prepare(kRate);
        const double start = threadCpuSeconds();
        for (std::size_t at = 0; at + kBlock * 2 <= signal.size(); at += kBlock * 2) {
            shared.capture(signal.data() + at, kBlock);
            renderer.render(out.data(), kBlock);
            sink += out[0];
        }
        best = std::min(best, threadCpuSeconds() - start);
    }
    std::printf("%s", sink == 12345.f ? " " : "");
    return best;
}

// CPU seconds of the analyser for one second of a shown panel (30 ticks), best of kRuns.
double analyserSecondsPerSecond(const std::vector<float>& signal) {
    SpectrumAnalyser analyser;
    BandLevels levels{};
    std::vector<float> mono(SpectrumAnalyser::kSize);
    const std::size_t frames = signal.size() / 2;
    double best = 1e9;
    constexpr int ticks = 30 * 10;
    for (int run = 0; run < kRuns; ++run) {
        const double start = threadCpuSeconds();
        for (int t = 0; t < ticks; ++t) {
            // A tick every 1600 frames, as 30 a second at 48 kHz.
            const std::size_t at = 2 * (std::size_t(t) * 1600 % (frames - mono.size()));
            for (std::size_t i = 0; i < mono.size(); ++i)
                mono[i] = (signal[at + 2 * i] + signal[at + 2 * i + 1]) * 0.5f;
            levels = analyser.analyse(mono.data(), kRate, levels);
        }
        best = std::min(best, (threadCpuSeconds() - start) / 10.0);
    }
    return best;
}

// An executable on PATH, by absolute path; nothing when it is not there.
std::optional<std::string> findProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty() || dir.front() != '/')
            continue;
        std::string candidate = std::string(dir) + "/" + std::string(name);
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// CPU seconds (user and system) of one run of `argv`, with no shell, standard streams on
// /dev/null; nothing when it cannot start or fails.
std::optional<double> childCpuSeconds(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    auto seconds = [](const timeval& tv) {
        return double(tv.tv_sec) + double(tv.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::optional<double> bestChildSeconds(const std::vector<std::string>& argv) {
    std::optional<double> best;
    for (int run = 0; run < kPeerRuns; ++run) {
        const auto s = childCpuSeconds(argv);
        if (!s)
            return std::nullopt;
        best = best ? std::min(*best, *s) : *s;
    }
    return best;
}

struct PeerFigures {
    double run = 0;     // whole process
    double filters = 0; // less the pass-through run
};

std::optional<PeerFigures> measureSox(const std::string& input) {
    const auto sox = findProgram("sox");
    if (!sox)
        return std::nullopt;
    // The file kPeerRepeats times over, one input after the other.
    std::vector<std::string> in = {*sox, "-V1", "-D"};
    for (int i = 0; i < kPeerRepeats; ++i)
        in.insert(in.end(), {"-t", "raw", "-e", "floating-point", "-b", "32", "-r", "48000", "-c",
                             "2", input});
    in.push_back("-n");
    std::vector<std::string> eq = in;
    for (int i = 0; i < kEqBandCount; ++i) {
        char freq[32], gain[32];
        std::snprintf(freq, sizeof freq, "%g", EqPreset::isoFreqs()[i]);
        std::snprintf(gain, sizeof gain, "%g", kGains[i]);
        eq.insert(eq.end(), {"equalizer", freq, "1o", gain});
    }
    const auto plain = bestChildSeconds(in);
    const auto filtered = bestChildSeconds(eq);
    if (!plain || !filtered)
        return std::nullopt;
    return PeerFigures{*filtered, std::max(*filtered - *plain, 1e-9)};
}

std::optional<PeerFigures> measureFfmpeg(const std::string& input) {
    const auto ffmpeg = findProgram("ffmpeg");
    if (!ffmpeg)
        return std::nullopt;
    std::string chain;
    for (int i = 0; i < kEqBandCount; ++i) {
        char band[96];
        std::snprintf(band, sizeof band, "%sequalizer=f=%g:t=o:w=1:g=%g", i ? "," : "",
                      EqPreset::isoFreqs()[i], kGains[i]);
        chain += band;
    }
    auto args = [&](const std::string& filters) {
        std::vector<std::string> argv = {*ffmpeg,     "-nostdin", "-hide_banner",
                                         "-loglevel", "error",    "-filter_threads",
                                         "1",         "-threads", "1"};
        argv.insert(argv.end(), {"-stream_loop", std::to_string(kPeerRepeats - 1), "-f", "f32le",
                                 "-ar", "48000", "-ac", "2", "-i", input});
        argv.insert(argv.end(), {"-af", filters, "-f", "null", "-"});
        return argv;
    };
    const auto plain = bestChildSeconds(args("anull"));
    const auto filtered = bestChildSeconds(args(chain));
    if (!plain || !filtered)
        return std::nullopt;
    return PeerFigures{*filtered, std::max(*filtered - *plain, 1e-9)};
}

void printPeer(const char* name, const std::optional<PeerFigures>& peer, double ours) {
    if (!peer) {
        std::printf("EQ peer %-7s ten equalizer bands: n/a\n", name);
        return;
    }
    const double audio = double(kSeconds) * kPeerRepeats;
    const double filters = audio / peer->filters;
    std::printf("EQ peer %-7s ten equalizer bands: %.0fx real time (whole run %.0fx); "
                "the chain is %.1fx as fast\n",
                name, filters, audio / peer->run, ours / filters);
}

} // namespace

int main() {
    const std::vector<float> signal = makeSignal();
    const double ours = kSeconds / chainSeconds(signal);
    std::printf("EQ chain (ring, width and balance, ten bands in double, headroom, limiter; "
                "48 kHz stereo, one core): %.0fx real time (target >= 1000x)\n",
                ours);
    std::printf("EQ analyser (30 ticks a second, only while the panel is shown): %.2f ms of CPU "
                "per second\n",
                analyserSecondsPerSecond(signal) * 1000.0);

    // The peers read the same signal from a file of raw floats.
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    std::string dir = (ec ? std::filesystem::path("/tmp") : tmp) / "nimbrel-eq-bench-XXXXXX";
    if (!mkdtemp(dir.data())) {
        std::printf("EQ peers: n/a (no temporary folder)\n");
        return 0;
    }
    const std::string input = dir + "/signal.f32";
    const auto written =
        atomic::writeFile(input,
                          std::string_view(reinterpret_cast<const char*>(signal.data()),
                                           signal.size() * sizeof(float)),
                          {.mode = 0600, .sync = false});
    if (written) {
        printPeer("sox", measureSox(input), ours);
        printPeer("ffmpeg", measureFfmpeg(input), ours);
    } else {
        std::printf("EQ peers: n/a (%s)\n", written.message().c_str());
    }
    std::filesystem::remove_all(dir, ec);
    return 0;
}
