// Cost of the equaliser's full render chain on one core: capture into the ring, ten active
// bands, headroom, width and balance, the limiter, and the analyser at 30 ticks per second.
// Prints the real-time factor for 48 kHz stereo (target: at least 300×).
#include "app/Equalizer/EqRenderer.h"
#include "app/Equalizer/EqShared.h"
#include "app/Equalizer/SpectrumAnalyser.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

int main() {
    using namespace nimbrel;
    constexpr double rate = 48000;
    constexpr std::size_t block = 512;
    constexpr int seconds = 20;

    EqShared shared;
    shared.setGains({5, 4.9, 4, 1, 2, 1.8, 3.5, 4.1, 3.6, 2.2}, 6.0); // loud: the limiter works
    shared.setWidth(1.3);
    shared.setBalance(0.2);
    EqRenderer renderer(shared);
    renderer.prepare(rate);
    SpectrumAnalyser analyser;
    BandLevels levels{};
    std::vector<float> snapshot(SpectrumAnalyser::kSize);

    std::mt19937 rng(1);
    std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
    std::vector<float> in(block * 2);
    for (std::size_t i = 0; i < block; ++i) {
        const float tone = float(0.4 * std::sin(2 * std::numbers::pi * 440 * double(i) / rate));
        in[2 * i] = tone + noise(rng);
        in[2 * i + 1] = tone + noise(rng);
    }
    std::vector<float> out(block * 2);

    const auto blocksPerSecond = std::size_t(rate / block);
    const auto start = std::chrono::steady_clock::now();
    float sink = 0;
    for (int s = 0; s < seconds; ++s) {
        for (std::size_t b = 0; b < blocksPerSecond; ++b) {
            shared.capture(in.data(), block);
            renderer.render(out.data(), block);
            sink += out[0];
            if (b % (blocksPerSecond / 30) == 0) {
                shared.analyserSnapshot(snapshot.data());
                levels = analyser.analyse(snapshot.data(), rate, levels);
            }
        }
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("EQ render (10 bands, limiter, analyser, 48 kHz stereo): %.3f ms per second of "
                "audio, %.0fx real time (target >= 300x)%s\n",
                elapsed * 1000.0 / seconds, seconds / elapsed, sink == 12345.f ? " " : "");
    return 0;
}
