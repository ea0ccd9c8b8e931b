#include "platform/Sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nimbrel::soundsynth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Every sound peaks at -3 dBFS: equal loudness across the set, with headroom left for the
// output's resampling so that nothing clips on the way out.
constexpr double kPeak = 0.7;
// Raised-cosine edges so that no sound starts or stops with a click.
constexpr double kFadeInSeconds = 0.003;
constexpr double kFadeOutSeconds = 0.02;

struct Signal {
    std::vector<double> x;
    explicit Signal(double seconds)
        : x(static_cast<std::size_t>(std::lround(seconds * kSampleRate))) {}
    std::size_t size() const { return x.size(); }
    static double time(std::size_t i) { return static_cast<double>(i) / kSampleRate; }
    static std::size_t index(double seconds) {
        return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kSampleRate));
    }
};

double attackDecay(double t, double attack, double tau) {
    if (t < 0)
        return 0;
    const double rise = attack > 0 ? std::min(t / attack, 1.0) : 1.0;
    return rise * std::exp(-t / tau);
}

// A sine partial from `onset` on, rising linearly over `attack` and decaying with time
// constant `tau`.
void addPartial(Signal& s, double onset, double frequency, double amplitude, double attack,
                double tau) {
    for (std::size_t i = Signal::index(onset); i < s.size(); ++i) {
        const double t = Signal::time(i) - onset;
        s.x[i] += amplitude * attackDecay(t, attack, tau) * std::sin(kTwoPi * frequency * t);
    }
}

double whiteNoise(RandomSource& random) {
    return random.unit() * 2.0 - 1.0;
}

// Second-order filter sections (the RBJ cookbook forms), for shaping noise.
class Biquad {
public:
    static Biquad bandpass(double frequency, double q) {
        const double w = kTwoPi * frequency / kSampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        return Biquad(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * std::cos(w), 1.0 - alpha);
    }
    static Biquad lowpass(double frequency, double q) {
        const double w = kTwoPi * frequency / kSampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        return Biquad((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c,
                      1.0 - alpha);
    }
    // Changes the response but keeps the state, so a sweeping filter stays continuous.
    void retune(const Biquad& other) {
        m_b0 = other.m_b0;
        m_b1 = other.m_b1;
        m_b2 = other.m_b2;
        m_a1 = other.m_a1;
        m_a2 = other.m_a2;
    }
    double process(double in) {
        const double out = m_b0 * in + m_z1;
        m_z1 = m_b1 * in - m_a1 * out + m_z2;
        m_z2 = m_b2 * in - m_a2 * out;
        return out;
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : m_b0(b0 / a0), m_b1(b1 / a0), m_b2(b2 / a0), m_a1(a1 / a0), m_a2(a2 / a0) {}
    double m_b0, m_b1, m_b2, m_a1, m_a2;
    double m_z1 = 0, m_z2 = 0;
};

// Bright, inharmonic partials (the modes of a struck glass) that die away quickly, the
// higher ones fastest.
Signal glass(RandomSource&) {
    Signal s(0.55);
    const double f0 = 1568.0;
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    const double amplitudes[] = {1.0, 0.55, 0.3, 0.15};
    for (int k = 0; k < 4; ++k)
        addPartial(s, 0.0, f0 * ratios[k], amplitudes[k], 0.001, 0.16 / (1.0 + 0.9 * k));
    return s;
}

// A minor chord of buzzy tones, each note a pair of oscillators a few cents apart so that
// they beat; the upper harmonics fade first, as a closing filter would.
Signal funk(RandomSource&) {
    Signal s(0.45);
    const double notes[] = {233.08, 277.18, 349.23};
    const double detune = std::pow(2.0, 8.0 / 1200.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Signal::time(i);
        double v = 0;
        for (const double note : notes) {
            for (const double f : {note / detune, note * detune}) {
                for (int n = 1; n <= 6; ++n)
                    v += std::sin(kTwoPi * f * n * t) / n * std::exp(-t * n * 4.0);
            }
        }
        s.x[i] = v * attackDecay(t, 0.008, 0.16);
    }
    return s;
}

// A rising major arpeggio of soft triangle-like notes; the last one rings longest.
Signal hero(RandomSource&) {
    Signal s(0.75);
    const double notes[] = {523.25, 659.25, 783.99, 1046.50};
    for (int k = 0; k < 4; ++k) {
        const double onset = 0.1 * k;
        const double tau = k == 3 ? 0.22 : 0.12;
        addPartial(s, onset, notes[k], 1.0, 0.005, tau);
        addPartial(s, onset, notes[k] * 3, -1.0 / 9.0, 0.005, tau);
        addPartial(s, onset, notes[k] * 5, 1.0 / 25.0, 0.005, tau);
    }
    return s;
}

// A sonar ping that sags slightly in pitch, followed by two fainter echoes.
Signal submarine(RandomSource&) {
    Signal s(0.8);
    const struct { double onset, amplitude; } echoes[] = {{0.0, 1.0}, {0.32, 0.35}, {0.6, 0.12}};
    for (const auto& echo : echoes) {
        double phase = 0;
        for (std::size_t i = Signal::index(echo.onset); i < s.size(); ++i) {
            const double t = Signal::time(i) - echo.onset;
            phase += kTwoPi * (600.0 + 25.0 * std::exp(-t / 0.05)) / kSampleRate;
            s.x[i] += echo.amplitude * attackDecay(t, 0.004, 0.08) * std::sin(phase);
        }
    }
    return s;
}

// A click of noise with a tone that drops fast in pitch: the sound of a cork.
Signal pop(RandomSource& random) {
    Signal s(0.15);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Signal::time(i);
        phase += kTwoPi * (180.0 + 820.0 * std::exp(-t / 0.012)) / kSampleRate;
        s.x[i] = std::exp(-t / 0.025) * std::sin(phase) +
                 0.3 * std::exp(-t / 0.002) * whiteNoise(random);
    }
    return s;
}

// A low, slightly saturated thud whose pitch falls as it dies.
Signal basso(RandomSource&) {
    Signal s(0.45);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Signal::time(i);
        phase += kTwoPi * (55.0 + 65.0 * std::exp(-t / 0.05)) / kSampleRate;
        const double tone = std::sin(phase) + 0.3 * std::sin(2 * phase);
        s.x[i] = std::tanh(2.0 * tone) * attackDecay(t, 0.004, 0.12);
    }
    return s;
}

// Breath: band-passed noise that swells and fades, its band drifting upwards.
Signal blow(RandomSource& random) {
    Signal s(0.6);
    Biquad band = Biquad::bandpass(700.0, 1.2);
    Biquad soften = Biquad::lowpass(1800.0, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Signal::time(i);
        const double progress = t / 0.6;
        band.retune(Biquad::bandpass(700.0 + 500.0 * progress, 1.2));
        const double swell = std::pow(std::sin(kPi * progress), 1.5);
        s.x[i] = swell * soften.process(band.process(whiteNoise(random)));
    }
    return s;
}

// Air across a bottle's neck: a pure, hollow tone with a little odd harmonic and a breathy
// resonance at the same pitch.
Signal bottle(RandomSource& random) {
    Signal s(0.5);
    const double f = 392.0;
    Biquad resonance = Biquad::bandpass(f, 15.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Signal::time(i);
        const double tone = std::sin(kTwoPi * f * t) + 0.15 * std::sin(kTwoPi * 3 * f * t);
        s.x[i] = attackDecay(t, 0.025, 0.2) * (tone + 3.0 * resonance.process(whiteNoise(random)));
    }
    return s;
}

// Two croaks: a buzzy low tone chopped into rapid pulses, each croak falling in pitch.
Signal frog(RandomSource&) {
    Signal s(0.5);
    for (const double onset : {0.0, 0.27}) {
        const double length = 0.2;
        double phase = 0;
        for (std::size_t i = Signal::index(onset); i < Signal::index(onset + length); ++i) {
            const double t = Signal::time(i) - onset;
            phase += kTwoPi * (200.0 - 50.0 * t / length) / kSampleRate;
            double buzz = 0;
            for (int n = 1; n <= 10; ++n)
                buzz += std::sin(n * phase) / n;
            // Squared half-waves: pulses with smooth edges, which a bare half-wave lacks
            // (it would tick at every pulse).
            const double half = std::max(0.0, std::sin(kTwoPi * 22.0 * t));
            const double pulse = half * half;
            const double shape = std::sin(kPi * t / length);
            s.x[i] += buzz * pulse * shape;
        }
    }
    return s;
}

// Dit, dit, dah on a steady tone, each beep with soft edges.
Signal morse(RandomSource&) {
    Signal s(0.5);
    const double f = 700.0;
    const double ramp = 0.005;
    const struct { double onset, length; } beeps[] = {{0.0, 0.06}, {0.11, 0.06}, {0.22, 0.18}};
    for (const auto& beep : beeps) {
        for (std::size_t i = Signal::index(beep.onset); i < Signal::index(beep.onset + beep.length);
             ++i) {
            const double t = Signal::time(i) - beep.onset;
            const double linear = std::clamp(std::min(t, beep.length - t) / ramp, 0.0, 1.0);
            const double edge = 0.5 - 0.5 * std::cos(kPi * linear);
            s.x[i] += edge * std::sin(kTwoPi * f * t);
        }
    }
    return s;
}

// A single high sine that rings briefly.
Signal ping(RandomSource&) {
    Signal s(0.45);
    addPartial(s, 0.0, 2093.0, 1.0, 0.002, 0.1);
    addPartial(s, 0.0, 4186.0, 0.05, 0.002, 0.05);
    return s;
}

// A low rumble: a deep tone and dark noise, throbbing some twenty times a second.
Signal purr(RandomSource& random) {
    Signal s(0.7);
    Biquad dark = Biquad::lowpass(200.0, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Signal::time(i);
        const double tone = std::sin(kTwoPi * 48.0 * t) + 0.5 * std::sin(kTwoPi * 96.0 * t);
        const double rumble = 4.0 * dark.process(whiteNoise(random));
        const double wave = std::sin(kPi * 24.0 * t);
        const double throb = 0.5 + 0.5 * wave * wave;
        const double swell = std::min({1.0, t / 0.08, (0.7 - t) / 0.15});
        s.x[i] = std::max(swell, 0.0) * throb * (tone + rumble);
    }
    return s;
}

// Two chime notes, a falling third, with warm harmonic partials.
Signal sosumi(RandomSource&) {
    Signal s(0.6);
    const struct {
        double onset, frequency, tau;
    } notes[] = {{0.0, 1318.51, 0.12}, {0.18, 1046.50, 0.2}};
    for (const auto& note : notes) {
        addPartial(s, note.onset, note.frequency, 1.0, 0.003, note.tau);
        addPartial(s, note.onset, note.frequency * 2, 0.3, 0.003, note.tau * 0.6);
        addPartial(s, note.onset, note.frequency * 3, 0.1, 0.003, note.tau * 0.4);
    }
    return s;
}

// The smallest sound: two high partials gone in a few milliseconds.
Signal tink(RandomSource&) {
    Signal s(0.12);
    addPartial(s, 0.0, 4186.0, 1.0, 0.0005, 0.015);
    addPartial(s, 0.0, 6300.0, 0.6, 0.0005, 0.01);
    return s;
}

std::vector<std::int16_t> finish(Signal s) {
    const std::size_t n = s.size();
    const auto fadeIn = static_cast<double>(Signal::index(kFadeInSeconds));
    const auto fadeOut = static_cast<double>(Signal::index(kFadeOutSeconds));
    for (std::size_t i = 0; i < n; ++i) {
        double w = 1.0;
        if (static_cast<double>(i) < fadeIn)
            w = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fadeIn);
        const auto fromEnd = static_cast<double>(n - 1 - i);
        if (fromEnd < fadeOut)
            w = std::min(w, 0.5 - 0.5 * std::cos(kPi * fromEnd / fadeOut));
        s.x[i] *= w;
    }
    // Normalised after the fades, so that sounds loudest at their very start still peak
    // at the common level.
    double peak = 0;
    for (const double v : s.x)
        peak = std::max(peak, std::abs(v));
    const double gain = peak > 0 ? kPeak * 32767.0 / peak : 0.0;
    std::vector<std::int16_t> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(s.x[i] * gain, -32767.0, 32767.0)));
    return out;
}

using Recipe = Signal (*)(RandomSource&);

Recipe recipeFor(std::string_view name) {
    static constexpr struct {
        std::string_view name;
        Recipe recipe;
    } recipes[] = {
        {"Basso", basso},         {"Blow", blow},   {"Bottle", bottle}, {"Frog", frog},
        {"Funk", funk},           {"Glass", glass}, {"Hero", hero},     {"Morse", morse},
        {"Ping", ping},           {"Pop", pop},     {"Purr", purr},     {"Sosumi", sosumi},
        {"Submarine", submarine}, {"Tink", tink},
    };
    static_assert(std::size(recipes) == kSoundNames.size(), "one recipe per sound name");
    for (const auto& entry : recipes) {
        if (entry.name == name)
            return entry.recipe;
    }
    return nullptr;
}

// Writes at a cursor into a buffer sized up front.
class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::vector<std::uint8_t>& out) : m_out(out) {}
    void put(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            m_out[m_at++] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void tag(const char (&text)[5]) {
        for (int i = 0; i < 4; ++i)
            m_out[m_at++] = static_cast<std::uint8_t>(text[i]);
    }

private:
    std::vector<std::uint8_t>& m_out;
    std::size_t m_at = 0;
};

} // namespace

std::vector<std::int16_t> render(std::string_view name, RandomSource& random) {
    const Recipe recipe = recipeFor(name);
    if (!recipe)
        return {};
    return finish(recipe(random));
}

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    const auto rate = static_cast<std::uint32_t>(sampleRate);

    constexpr std::uint32_t kHeaderBytes = 44;
    std::vector<std::uint8_t> out(kHeaderBytes + dataBytes);
    LittleEndianWriter w(out);
    w.tag("RIFF");
    w.put(kHeaderBytes - 8 + dataBytes, 4);
    w.tag("WAVE");
    w.tag("fmt ");
    w.put(16, 4);
    w.put(1, 2); // PCM
    w.put(kChannels, 2);
    w.put(rate, 4);
    w.put(rate * kChannels * kBytesPerSample, 4);
    w.put(kChannels * kBytesPerSample, 2);
    w.put(8 * kBytesPerSample, 2);
    w.tag("data");
    w.put(dataBytes, 4);
    for (const std::int16_t sample : samples)
        w.put(static_cast<std::uint16_t>(sample), 2);
    return out;
}

} // namespace nimbrel::soundsynth
