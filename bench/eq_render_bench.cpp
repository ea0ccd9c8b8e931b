// Speed of the equaliser's audio chain on one core, beside sox and ffmpeg running the same
// ten bands over the same signal in the same run (targets: at least 1,000× real time, and at
// least 2.5 times ffmpeg's ten bands).
//
// The chain is what the audio threads do for each block: capture into the ring, the render
// callback (ring, application slots, analyser feed, width and balance), the headroom gain, ten
// peaking bands in double and the limiter. The signal is a loud tone with noise, so the
// limiter works. The spectrum analyser runs on the main thread only while the panel is shown;
// its cost is printed on its own line.
//
// The peers get the same 48 kHz stereo signal as raw floats and apply ten one-octave peaking
// bands with the same gains and nothing else. Their figures are CPU time of the whole process
// ("whole run") and of the filters alone (the run less a run of the same file without
// filters, taken right after it). A peer that is not installed prints "n/a".
//
// The machine may be shared, so every figure is the median of several rounds, each run lasts
// at least a second of CPU time, and the rounds interleave the chain with the peers: a round
// runs the chain, then each peer with and without its filters. The ratio to a peer is the
// median of the rounds' own ratios, so a slow stretch of the machine weighs on both sides.
#include "app/Equalizer/EqRenderer.h"
#include "app/Equalizer/EqShared.h"
#include "app/Equalizer/SpectrumAnalyser.h"
#include "app/Equalizer/StereoCascade.h"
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
// Rounds of the chain and the peers; every figure is the median over them.
constexpr int kRounds = 7;
// A run of the chain goes over the signal again until it has taken this much CPU time.
constexpr double kMinRunSeconds = 1.0;
// The peers read the signal this many times over, so that a run takes more than a second and
// their start-up (for ffmpeg, some tenths of a second of loading libraries) weighs little
// beside the filtering.
constexpr int kSoxRepeats = 8;
constexpr int kFfmpegRepeats = 24;
// Runs of the analyser (short: it is a small figure, printed for reference).
constexpr int kAnalyserRuns = 5;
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One run of the chain: the signal, again and again, until kMinRunSeconds of CPU time have
// passed. Returns how many times faster than real time it ran.
double chainRun(const std::vector<float>& signal) {
    std::vector<float> out(kBlock * 2);
    float sink = 0;
    EqShared shared;
    shared.setGains(kGains, kPreamp);
    shared.setWidth(1.3);
    shared.setBalance(0.2);
    EqRenderer renderer(shared);
    renderer.prepare(kRate);
    std::size_t frames = 0;
    const double start = threadCpuSeconds();
    double used = 0;
    do {
        for (std::size_t at = 0; at + kBlock * 2 <= signal.size(); at += kBlock * 2) {
            shared.capture(signal.data() + at, kBlock);
            renderer.render(out.data(), kBlock);
            sink += out[0];
        }
        frames += signal.size() / 2 / kBlock * kBlock;
        used = threadCpuSeconds() - start;
    } while (used < kMinRunSeconds);
    std::printf("%s", sink == 12345.f ? " " : "");
    return double(frames) / kRate / used;
}

// CPU seconds of the analyser for one second of a shown panel (30 ticks), best of a few runs.
double analyserSecondsPerSecond(const std::vector<float>& signal) {
    SpectrumAnalyser analyser;
    BandLevels levels{};
    std::vector<float> mono(SpectrumAnalyser::kSize);
    const std::size_t frames = signal.size() / 2;
    double best = 1e9;
    constexpr int ticks = 30 * 10;
    for (int run = 0; run < kAnalyserRuns; ++run) {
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

// One peer: the command lines with and without its filters, and the audio seconds they read.
struct Peer {
    const char* name;
    std::vector<std::string> filtered;
    std::vector<std::string> plain;
    double audioSeconds = 0;
};

std::optional<Peer> soxPeer(const std::string& input) {
    const auto sox = findProgram("sox");
    if (!sox)
        return std::nullopt;
    // The file kSoxRepeats times over, one input after the other.
    std::vector<std::string> in = {*sox, "-V1", "-D"};
    for (int i = 0; i < kSoxRepeats; ++i)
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
    return Peer{"sox", eq, in, double(kSeconds) * kSoxRepeats};
}

std::optional<Peer> ffmpegPeer(const std::string& input) {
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
        argv.insert(argv.end(), {"-stream_loop", std::to_string(kFfmpegRepeats - 1), "-f", "f32le",
                                 "-ar", "48000", "-ac", "2", "-i", input});
        argv.insert(argv.end(), {"-af", filters, "-f", "null", "-"});
        return argv;
    };
    return Peer{"ffmpeg", args(chain), args("anull"), double(kSeconds) * kFfmpegRepeats};
}

// A peer's figures over the rounds: times real time of the filters alone and of the whole
// run, and the chain's speed over the filters' in each round.
struct PeerRounds {
    std::vector<double> filters, whole, ratio;
    bool failed = false;
};

// One round of a peer beside the chain's run of the same round.
void peerRound(const Peer& peer, double chain, PeerRounds& rounds) {
    if (rounds.failed)
        return;
    const auto filtered = childCpuSeconds(peer.filtered);
    const auto plain = childCpuSeconds(peer.plain);
    if (!filtered || !plain) {
        rounds.failed = true;
        return;
    }
    const double filters = peer.audioSeconds / std::max(*filtered - *plain, 1e-9);
    rounds.filters.push_back(filters);
    rounds.whole.push_back(peer.audioSeconds / *filtered);
    rounds.ratio.push_back(chain / filters);
}

void printPeer(const char* name, const std::optional<Peer>& peer, const PeerRounds& rounds,
               const char* target) {
    if (!peer || rounds.failed || rounds.filters.empty()) {
        std::printf("EQ peer %-7s ten equalizer bands: n/a\n", name);
        return;
    }
    const auto [lo, hi] = std::minmax_element(rounds.ratio.begin(), rounds.ratio.end());
    std::printf("EQ peer %-7s ten equalizer bands: %.0fx real time (whole run %.0fx); "
                "the chain is %.1fx as fast (%.1f-%.1f by round)%s\n",
                name, median(rounds.filters), median(rounds.whole), median(rounds.ratio), *lo, *hi,
                target);
}

} // namespace

int main() {
    const std::vector<float> signal = makeSignal();

    // The peers read the same signal from a file of raw floats.
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    std::string dir = (ec ? std::filesystem::path("/tmp") : tmp) / "nimbrel-eq-bench-XXXXXX";
    std::optional<Peer> sox, ffmpeg;
    const char* peerProblem = nullptr;
    std::string writeProblem;
    if (!mkdtemp(dir.data())) {
        peerProblem = "no temporary folder";
        dir.clear();
    } else {
        const std::string input = dir + "/signal.f32";
        const auto written =
            atomic::writeFile(input,
                              std::string_view(reinterpret_cast<const char*>(signal.data()),
                                               signal.size() * sizeof(float)),
                              {.mode = 0600, .sync = false, .temporaryDir = {}});
        if (written) {
            sox = soxPeer(input);
            ffmpeg = ffmpegPeer(input);
        } else {
            writeProblem = written.message();
            peerProblem = writeProblem.c_str();
        }
    }

    std::vector<double> chain;
    PeerRounds soxRounds, ffmpegRounds;
    for (int round = 0; round < kRounds; ++round) {
        chain.push_back(chainRun(signal));
        if (ffmpeg)
            peerRound(*ffmpeg, chain.back(), ffmpegRounds);
        if (sox)
            peerRound(*sox, chain.back(), soxRounds);
    }
    const auto [lo, hi] = std::minmax_element(chain.begin(), chain.end());
    const auto levelName = [](CascadeLevel level) {
        switch (level) {
        case CascadeLevel::X86_64_V4:
            return "x86-64-v4";
        case CascadeLevel::X86_64_V3:
            return "x86-64-v3";
        case CascadeLevel::Baseline:
            break;
        }
        return "x86-64";
    };
    std::printf("EQ chain (ring, width and balance, ten bands in double, headroom, limiter; "
                "48 kHz stereo, one core, the bands built for %s of up to %s): %.0fx real "
                "time, median of %d runs of at least %.0f s (%.0f-%.0fx) (target >= 1000x)\n",
                levelName(bestCascadeLevel()), levelName(supportedCascadeLevels().back()),
                median(chain), kRounds, kMinRunSeconds, *lo, *hi);
    std::printf("EQ analyser (30 ticks a second, only while the panel is shown): %.2f ms of CPU "
                "per second\n",
                analyserSecondsPerSecond(signal) * 1000.0);
    if (peerProblem) {
        std::printf("EQ peers: n/a (%s)\n", peerProblem);
    } else {
        printPeer("sox", sox, soxRounds, "");
        printPeer("ffmpeg", ffmpeg, ffmpegRounds, " (target >= 2.5x)");
    }
    if (!dir.empty())
        std::filesystem::remove_all(dir, ec);
    return 0;
}
