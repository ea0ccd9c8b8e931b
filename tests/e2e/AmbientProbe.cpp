// The focus room's ambient mixer on the system's real audio output, driven line by line
// from standard input, and the judge of what a recording of that output holds.
//
//   nimbrel_ambient_probe play          reads "set <layer> <volume>" and "quit" lines; after
//                                       each it prints "running 1" or "running 0"
//   nimbrel_ambient_probe check <layer> <rec.wav>
//                                       compares a recording (16-bit, any rate, any channel
//                                       count; its first half second skipped) of <layer>
//                                       alone at full volume with the same layer rendered
//                                       here: the level must lie within what the layer's
//                                       swell allows over a window that long, and the
//                                       zero crossings per second (how much treble) near
//                                       the rendered ones. Exit status 0 when it does.
//   nimbrel_ambient_probe silence <rec.wav>
//                                       exit status 0 when the recording's peak is below
//                                       −80 dBFS.
#include "app/Focus/FocusSoundMixer.h"
#include "app/Media/AmbientOutput.h"
#include "platform/Storage/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

using namespace nimbrel;

struct Recording {
    int rate = 0;
    std::vector<double> samples; // the first channel, −1…1
};

// The first channel of a 16-bit PCM WAV file; at most 64 MB are read.
std::optional<Recording> readWav(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(64 << 20);
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    auto u16 = [&](qsizetype at) {
        return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8;
    };
    auto u32 = [&](qsizetype at) {
        return quint32(u16(at)) | quint32(u16(at + 2)) << 16;
    };
    Recording out;
    int channels = 0;
    int bits = 0;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        qsizetype size = qsizetype(u32(at + 4));
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            channels = u16(body + 2);
            out.rate = int(u32(body + 4));
            bits = u16(body + 14);
        } else if (id == "data") {
            if (channels < 1 || bits != 16 || out.rate <= 0)
                return std::nullopt;
            // A recording cut off by its recorder may claim more (or 0xffffffff) bytes.
            size = std::min(size, bytes.size() - body);
            const qsizetype frame = 2 * channels;
            for (qsizetype f = body; f + frame <= body + size; f += frame)
                out.samples.push_back(double(qint16(u16(f))) / 32768.0);
            return out;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

double rms(const double* begin, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += begin[i] * begin[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

double crossingsPerSecond(const std::vector<double>& s, int rate) {
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    return s.size() > 1 ? double(crossings) * rate / double(s.size() - 1) : 0.0;
}

double dB(double level) {
    return 20.0 * std::log10(std::max(level, 1e-9));
}

int check(const QString& layerId, const QString& path) {
    const auto recording = readWav(path);
    if (!recording) {
        std::printf("cannot read %s\n", qPrintable(path));
        return 2;
    }
    const int skip = recording->rate / 2;
    if (int(recording->samples.size()) < skip + recording->rate) {
        std::printf("the recording is shorter than 1.5 s\n");
        return 2;
    }
    const std::vector<double> heard(recording->samples.begin() + skip, recording->samples.end());
    const double heardSeconds = double(heard.size()) / recording->rate;

    // The same layer rendered here, the mix clamped as the output path does, over a whole
    // swell period and more; windows as long as the recording, a tenth of a second apart.
    auto layers = FocusSoundMixer::makeLayers();
    const auto layer =
        std::find_if(layers.begin(), layers.end(), [&](const auto& l) { return l.id == layerId; });
    if (layer == layers.end()) {
        std::printf("no layer %s\n", qPrintable(layerId));
        return 2;
    }
    constexpr int rate = AmbientOutput::kSampleRate;
    const double lfo = layer->voice->params().lfoRate;
    const double seconds = 1.0 + heardSeconds + (lfo > 0 ? 1.0 / lfo : 2.0);
    layer->voice->setTargetVolume(1.0);
    std::vector<double> rendered(std::size_t(seconds * rate));
    for (double& sample : rendered)
        sample = std::clamp(layer->voice->render(rate), -1.0, 1.0);
    const std::size_t window = std::size_t(heardSeconds * rate);
    double low = 1e9, high = 0;
    for (std::size_t start = rate; start + window <= rendered.size(); start += rate / 10) {
        const double level = rms(rendered.data() + start, window);
        low = std::min(low, level);
        high = std::max(high, level);
    }
    const std::vector<double> steady(rendered.begin() + rate, rendered.end());
    const double expectedZc = crossingsPerSecond(steady, rate);

    const double level = rms(heard.data(), heard.size());
    const double zc = crossingsPerSecond(heard, recording->rate);
    // The output path (resampling to the sink's rate, 16 bits) may move the level a little.
    const bool levelOk = dB(level) >= dB(low) - 1.5 && dB(level) <= dB(high) + 1.5;
    const bool shapeOk = zc >= expectedZc * 0.75 && zc <= expectedZc * 1.25;
    std::printf("%s: level %.1f dBFS (expected %.1f to %.1f), %.0f crossings/s (expected %.0f)\n",
                qPrintable(layerId), dB(level), dB(low), dB(high), zc, expectedZc);
    return levelOk && shapeOk ? 0 : 1;
}

int silence(const QString& path) {
    const auto recording = readWav(path);
    if (!recording || recording->samples.empty()) {
        std::printf("cannot read %s\n", qPrintable(path));
        return 2;
    }
    double peak = 0;
    for (double s : recording->samples)
        peak = std::max(peak, std::abs(s));
    std::printf("silence: peak %.1f dBFS over %.1f s\n", dB(peak),
                double(recording->samples.size()) / recording->rate);
    return dB(peak) < -80 ? 0 : 1;
}

int play(QCoreApplication& app) {
    MemoryUserDefaults defaults;
    FocusSoundMixer mixer(defaults, createQtAmbientOutput());
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        const QString line = in.readLine();
        if (line.isNull() || line == QLatin1String("quit")) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 3 && words[0] == QLatin1String("set"))
            mixer.setVolume(words[1], words[2].toDouble());
        std::printf("running %d\n", mixer.running() ? 1 : 0);
        std::fflush(stdout);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("play"))
        return play(app);
    if (args.value(0) == QLatin1String("check") && args.size() == 3)
        return check(args[1], args[2]);
    if (args.value(0) == QLatin1String("silence") && args.size() == 2)
        return silence(args[1]);
    std::fprintf(stderr, "usage: nimbrel_ambient_probe play | check <layer> <rec.wav> | "
                         "silence <rec.wav>\n");
    return 2;
}
