/*
 * Checks the bundled sounds as data, the synthesiser that renders sounds, and the classes that
 * play or record them. A bundled sound goes from its resource through parseWav to plain samples,
 * and measure() turns those into a few numbers that can be held against limits or compared between
 * sounds. The same reader takes the encoder's output, so a written file is judged by code that
 * shares nothing with the writer. The playing tests cannot hear anything and go by the log lines
 * instead.
 */
#include "platform/Sound/QtSystemSound.h"
#include "platform/Sound/RecordingSystemSound.h"
#include "platform/Sound/SoundSynth.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace nimbrel;

// Readable names for the parameterised cases.
void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}

namespace {

// --- A small independent WAV reader, so the check does not trust the writer ---------------

struct Wav {
    // The numbers stay 0 until a fmt chunk has been read. An empty error means the file was read
    // to its end, so callers check it before they trust the rest.
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples; // the first channel
    std::string error;
};

// Reads a little-endian number of up to four bytes. The bytes 44 AC 00 00 (hex) give 0xAC44, which
// is 44100. The caller makes sure that the range lies inside the array.
std::uint32_t le(const QByteArray& b, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    // The step through uint8_t stops sign extension: as a signed char, AC would widen to FFFFFFAC
    // and spoil the higher bytes.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + i])) << (8 * i);
    return v;
}

// Walks the chunks in file order, skips those it does not know and stops at the first error. The
// samples count only if both a fmt and a data chunk were taken.
Wav parseWav(const QByteArray& b) {
    Wav wav;
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE") {
        wav.error = "not a RIFF/WAVE file";
        return wav;
    }
    // The size field leaves out the first eight bytes, so a file of 58 bytes has to say 50.
    if (le(b, 4, 4) != static_cast<std::uint32_t>(b.size() - 8)) {
        wav.error = "RIFF size does not match the file";
        return wav;
    }
    bool haveFormat = false;
    bool haveData = false;
    // A chunk header takes eight bytes, so the walk ends when fewer are left.
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = le(b, at + 4, 4);
        const qsizetype body = at + 8;
        // Tested before the body is touched, which keeps every read below inside the file.
        if (body + size > b.size()) {
            wav.error = "chunk " + id.toStdString() + " runs past the end";
            return wav;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<int>(le(b, body, 2));
            wav.channels = static_cast<int>(le(b, body + 2, 2));
            wav.sampleRate = static_cast<int>(le(b, body + 4, 4));
            wav.bitsPerSample = static_cast<int>(le(b, body + 14, 2));
            const auto blockAlign = le(b, body + 12, 2);
            const auto byteRate = le(b, body + 8, 4);
            // These two fields follow from the others. Mono at 16 bits and 48000 Hz must give a
            // block of 2 bytes and a rate of 96000 bytes per second.
            if (blockAlign != static_cast<std::uint32_t>(wav.channels * wav.bitsPerSample / 8) ||
                byteRate != blockAlign * static_cast<std::uint32_t>(wav.sampleRate)) {
                wav.error = "inconsistent fmt chunk";
                return wav;
            }
            haveFormat = true;
        } else if (id == "data" && haveFormat && wav.bitsPerSample == 16 && wav.channels > 0) {
            // A frame holds one 16-bit sample for each channel. Stepping by whole frames from the
            // start of the body picks out the first channel.
            const qsizetype frame = 2 * wav.channels;
            if (size % frame != 0) {
                wav.error = "data is not a whole number of frames";
                return wav;
            }
            for (qsizetype i = body; i < body + size; i += frame)
                wav.samples.push_back(static_cast<std::int16_t>(le(b, i, 2)));
            haveData = true;
        }
        // Chunks are padded to an even length and the padding is not part of the size, so a body
        // of 7 bytes moves the walk on by 8.
        at = body + size + (size & 1);
    }
    // A data chunk that came before fmt, or whose samples are not 16 bits wide, was passed over
    // above and is reported as missing here.
    if (!haveFormat || !haveData)
        wav.error = "missing fmt or data chunk";
    return wav;
}

// --- Simple measures of a sound ----------------------------------------------------------

struct Measures {
    double seconds = 0;
    double peak = 0;              // of full scale
    double edgePeak = 0;          // the loudest sample in the first and last millisecond
    double meanFrequency = 0;     // RMS frequency from the derivative's energy, in Hz
    std::vector<double> envelope; // RMS of 16 equal slices, the loudest one at 1
};

Measures measure(const std::vector<std::int16_t>& s, int rate) {
    Measures m;
    const auto n = s.size();
    m.seconds = static_cast<double>(n) / rate;
    const std::size_t edge = static_cast<std::size_t>(rate / 4000);
    double energy = 0;
    double slopeEnergy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Dividing by 32768 maps the lowest sample to exactly -1 and the highest to just under 1.
        const double v = s[i] / 32768.0;
        m.peak = std::max(m.peak, std::abs(v));
        // Adding edge to i avoids n - edge, which would wrap round for a sound shorter than edge
        // because both are unsigned.
        if (i < edge || i + edge >= n)
            m.edgePeak = std::max(m.edgePeak, std::abs(v));
        energy += v * v;
        if (i > 0) {
            const double d = v - s[i - 1] / 32768.0;
            slopeEnergy += d * d;
        }
    }
    // For a sine that turns by w per sample, the RMS of the differences over the RMS of the signal
    // is about 2 sin(w/2), and asin undoes that. 1000 Hz at 48000 Hz gives w = 0.1309, a ratio of
    // about 0.1308, and 1000 Hz again. min() keeps the argument within asin's domain, and silence
    // stays at 0 instead of dividing by zero.
    if (energy > 0) {
        const double ratio = std::sqrt(slopeEnergy / energy);
        m.meanFrequency = 2.0 * std::asin(std::min(ratio / 2.0, 1.0)) * rate / (2.0 * M_PI);
    }
    const std::size_t slices = 16;
    double loudest = 0;
    for (std::size_t k = 0; k < slices; ++k) {
        double sum = 0;
        // Computing both ends from n leaves no gap or overlap when n is not a multiple of 16: 100
        // samples are cut at 0, 6, 12, 18, 25 and so on. With fewer than 16 samples some slices
        // are empty and count as 0.
        const std::size_t from = n * k / slices, to = n * (k + 1) / slices;
        for (std::size_t i = from; i < to; ++i)
            sum += (s[i] / 32768.0) * (s[i] / 32768.0);
        m.envelope.push_back(to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0);
        loudest = std::max(loudest, m.envelope.back());
    }
    // Scaling by the loudest slice leaves the shape alone, so the same sound played softer has the
    // same envelope.
    for (double& e : m.envelope)
        e = loudest > 0 ? e / loudest : 0;
    return m;
}

// A name without a resource comes back as a Wav with its error set, so a test can report it like a
// broken file.
Wav loadBundled(const QString& name) {
    QFile file(SystemSound::resourcePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        Wav missing;
        missing.error = "no resource for " + name.toStdString();
        return missing;
    }
    return parseWav(file.readAll());
}

// --- The bundled sounds ------------------------------------------------------------------

class BundledSound : public testing::TestWithParam<QString> {};

TEST_P(BundledSound, IsAShortCleanPcmWav) {
    const QString name = GetParam();
    const Wav wav = loadBundled(name);
    // Has to stop the test: after a failed read the sample rate may be 0, and measure() divides by
    // it.
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.format, 1) << "PCM";
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_TRUE(wav.channels == 1 || wav.channels == 2) << wav.channels;
    EXPECT_TRUE(wav.sampleRate == 44100 || wav.sampleRate == 48000) << wav.sampleRate;

    const Measures m = measure(wav.samples, wav.sampleRate);
    EXPECT_GE(m.seconds, 0.1);
    EXPECT_LE(m.seconds, 0.8);
    EXPECT_LT(m.peak, 0.9) << "too close to clipping";
    EXPECT_GT(m.peak, 0.25) << "close to silent";
    // A sound that starts or stops abruptly is heard as a click.
    EXPECT_LT(m.edgePeak, 0.05);

    EXPECT_EQ(SystemSound::url(name), QUrl("qrc:/nimbrel/sounds/" + name + ".wav"));
}

// A name added to names() gets its own test. It also becomes part of the test's name, so it may
// hold letters, digits and underscores but nothing else.
INSTANTIATE_TEST_SUITE_P(EveryName, BundledSound, testing::ValuesIn(SystemSound::names()),
                         [](const auto& info) { return info.param.toStdString(); });

TEST(BundledSounds, NamesAreTheFourteenDistinctSounds) {
    const QStringList names = SystemSound::names();
    const QStringList expected{"Glass",  "Funk", "Hero",  "Submarine", "Pop",  "Basso",  "Blow",
                               "Bottle", "Frog", "Morse", "Ping",      "Purr", "Sosumi", "Tink"};
    // Compared as sets, so the order in which names() lists them is free. A set hides duplicates,
    // which is why the sizes are compared as well.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()),
              QSet<QString>(expected.begin(), expected.end()));
    EXPECT_EQ(names.size(), expected.size()) << "a name is listed twice";
    // Near misses: the wrong case, an extension, a path. All three functions must turn each of
    // them down, so none can lead to a resource.
    for (const QString unknown : {"", "glass", "Glass.wav", "../Glass", "Nope"}) {
        EXPECT_FALSE(SystemSound::isKnown(unknown)) << unknown.toStdString();
        EXPECT_TRUE(SystemSound::url(unknown).isEmpty()) << unknown.toStdString();
        EXPECT_TRUE(SystemSound::resourcePath(unknown).isEmpty()) << unknown.toStdString();
    }
}

TEST(BundledSounds, EachSoundsDifferentFromEveryOther) {
    // Two sounds count as different when they differ clearly in length, in pitch or
    // brightness, or in the shape of their loudness over time.
    std::map<QString, Measures> measured;
    for (const QString& name : SystemSound::names()) {
        const Wav wav = loadBundled(name);
        ASSERT_EQ(wav.error, "") << name.toStdString();
        measured[name] = measure(wav.samples, wav.sampleRate);
    }
    // Starting b just after a visits each pair once, 91 pairs for 14 sounds.
    for (auto a = measured.begin(); a != measured.end(); ++a) {
        for (auto b = std::next(a); b != measured.end(); ++b) {
            const Measures& x = a->second;
            const Measures& y = b->second;
            // The larger over the smaller, so the ratio is at least 1 whichever comes first.
            // Lengths of 0.50 s and 0.56 s give 1.12, which is already enough to pass.
            const double lengthRatio =
                std::max(x.seconds, y.seconds) / std::min(x.seconds, y.seconds);
            // The floor of 1 Hz avoids dividing by zero when a sound measured as silent.
            const double pitchRatio = std::max(x.meanFrequency, y.meanFrequency) /
                                      std::max(std::min(x.meanFrequency, y.meanFrequency), 1.0);
            // The largest gap between matching slices. Both envelopes have their loudest slice at
            // 1, so 0.3 means a difference of 30 percent of that.
            double shapeDistance = 0;
            for (std::size_t k = 0; k < x.envelope.size(); ++k)
                shapeDistance = std::max(shapeDistance, std::abs(x.envelope[k] - y.envelope[k]));
            EXPECT_TRUE(lengthRatio > 1.1 || pitchRatio > 1.2 || shapeDistance > 0.3)
                << a->first.toStdString() << " and " << b->first.toStdString()
                << " sound alike: length ×" << lengthRatio << ", pitch ×" << pitchRatio
                << ", envelope distance " << shapeDistance;
        }
    }
}

TEST(BundledSounds, StayWellUnderAMegabyteTogether) {
    qint64 total = 0;
    for (const QString& name : SystemSound::names())
        total += QFile(SystemSound::resourcePath(name)).size();
    EXPECT_LT(total, 1024 * 1024);
}

// --- The synthesiser ---------------------------------------------------------------------

TEST(SoundSynth, RendersEveryNameReproduciblyAndNothingForUnknownNames) {
    for (const std::string_view name : soundsynth::kSoundNames) {
        // Rendering may draw numbers and so move the generator on. The two runs can match only if
        // each starts with a fresh one from the same seed.
        SeededRandom first(7), second(7);
        const auto a = soundsynth::render(name, first);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, soundsynth::render(name, second)) << name;
    }
    SeededRandom random(7);
    EXPECT_TRUE(soundsynth::render("Nope", random).empty());
    EXPECT_TRUE(soundsynth::render("glass", random).empty());
}

TEST(SoundSynth, EncodedWavReadsBackSampleForSample) {
    // Takes in both ends of the range and both signs. The 1 would come back as 256 if the bytes
    // were swapped.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234, -4321};
    const auto bytes = soundsynth::encodeWav(samples, 48000);
    const Wav wav = parseWav(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size())));
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.sampleRate, 48000);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.samples, samples);
}

// --- Playing -----------------------------------------------------------------------------

TEST(QtSystemSound, UnknownNameIsLoggedOncePerNameAndPlaysNothing) {
    test::LogCapture warnings({QStringLiteral("nimbrel.sound")});
    QtSystemSound sound;
    sound.play("Nope");
    sound.play("Nope", 0.5);
    sound.play("Gone\nfake log line");
    sound.play("Nope");
    // Four calls but two different names, so two lines. It must be an ASSERT because the lines are
    // read by index below.
    ASSERT_EQ(warnings.texts().size(), 2) << warnings.texts().join(" | ").toStdString();
    EXPECT_TRUE(warnings.texts()[0].startsWith("⚠️ Sound: unknown name"));
    EXPECT_TRUE(warnings.texts()[0].contains("Nope"));
    // Outside text stays on one line.
    EXPECT_FALSE(warnings.texts()[1].contains('\n'));
}

TEST(QtSystemSound, PlaysWithoutASoundServerQuietly) {
    // The test environment has no sound server: every sound must still be safe to play,
    // and the missing output costs at most one log line however often sounds are played.
    test::LogCapture warnings({QStringLiteral("nimbrel.sound")});
    {
        // The inner block destroys the player before the log is counted, so anything logged while
        // it shuts down counts too.
        QtSystemSound sound;
        for (int round = 0; round < 2; ++round) {
            for (const QString& name : SystemSound::names())
                sound.play(name, round == 0 ? 1.0 : 0.3);
        }
        // Volumes below 0, above 1 and not a number must be taken like any other, without a crash
        // or a further log line.
        sound.play("Glass", -1.0);
        sound.play("Glass", 5.0);
        sound.play("Glass", std::numeric_limits<double>::quiet_NaN());
        // Trouble with the output may be reported later through the event loop, so leave it time
        // to arrive.
        QTest::qWait(300);
    }
    EXPECT_LE(warnings.texts().size(), 1) << warnings.texts().join(" | ").toStdString();
}

TEST(RecordingSystemSound, RecordsEveryRequestAsMade) {
    RecordingSystemSound recorder;
    // Called through the base class, as code that plays sounds would do. The recorder keeps an
    // unknown name and a volume of 7.0 just as given, and a volume left out is recorded as 1.0.
    SystemSound& sound = recorder;
    sound.play("Glass");
    sound.play("Nope", 0.25);
    sound.play("Tink", 7.0);
    EXPECT_EQ(recorder.calls(), (std::vector<RecordingSystemSound::Call>{
                                    {"Glass", 1.0}, {"Nope", 0.25}, {"Tink", 7.0}}));
    EXPECT_EQ(recorder.playedNames(), (QStringList{"Glass", "Nope", "Tink"}));
    recorder.clear();
    EXPECT_TRUE(recorder.calls().empty());
}

} // namespace
