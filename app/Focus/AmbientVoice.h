#pragma once

#include <atomic>
#include <cstdint>

namespace nimbrel {

// One synthesised ambient layer: seeded noise, white or integrated to brown, through an
// optional one-pole low-pass, an optional slow swell and optional crackle pops, at a volume
// that glides towards the user's choice sample by sample.
//
// The main thread writes only the target volume (an atomic); everything else is the render
// thread's own, so rendering takes no lock and allocates nothing. A voice that is silent and
// has faded out does not advance its generator or filters.
class AmbientVoice {
public:
    enum class Color { white, brown };

    struct Params {
        Color color = Color::white;
        double lpCoeff = 1.0;  // 1 or more: no filter
        double lfoRate = 0.0;  // hertz; 0 or less: no swell
        double lfoDepth = 0.0; // 0…1
        bool crackle = false;
        double gain = 1.0;
        std::uint64_t seed = 1;
    };

    explicit AmbientVoice(const Params& params) : m_params(params), m_rng(params.seed) {}

    void setTargetVolume(double volume) { m_target.store(volume, std::memory_order_relaxed); }
    double targetVolume() const { return m_target.load(std::memory_order_relaxed); }

    // Render thread only.
    double render(double sampleRate);
    double volume() const { return m_volume; }
    std::uint64_t generatorState() const { return m_rng; }
    const Params& params() const { return m_params; }

private:
    double nextWhite();

    const Params m_params;
    std::atomic<double> m_target{0.0};
    double m_volume = 0.0;
    double m_brown = 0.0;
    double m_lp = 0.0;
    double m_phase = 0.0;
    std::uint64_t m_rng;
};

} // namespace nimbrel
