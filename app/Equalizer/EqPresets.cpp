/*
 * Holds the equaliser's constant tables and turns a stored gain list into one the filters accept.
 * Each table is built on the first call of its function and handed out by reference from then on.
 * Position ties them together: element i of the frequencies, of the labels and of a preset's gains
 * means the same band, so reordering one means reordering the others.
 */
#include "app/Equalizer/EqPresets.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

const std::array<double, kEqBandCount>& EqPreset::isoFreqs() {
    static const std::array<double, kEqBandCount> freqs{31.5, 63,   125,  250,  500,
                                                        1000, 2000, 4000, 8000, 16000};
    return freqs;
}

const std::array<QString, kEqBandCount>& EqPreset::bandLabelsHz() {
    static const std::array<QString, kEqBandCount> labels{
        QStringLiteral("32Hz"),  QStringLiteral("64Hz"),  QStringLiteral("125Hz"),
        QStringLiteral("250Hz"), QStringLiteral("500Hz"), QStringLiteral("1kHz"),
        QStringLiteral("2kHz"),  QStringLiteral("4kHz"),  QStringLiteral("8kHz"),
        QStringLiteral("16kHz")};
    return labels;
}

const std::vector<EqPreset>& EqPreset::all() {
    // Each entry gives id, name and ten gains in dB, lowest band first. Changing an id makes
    // find() return null for a setting that still holds the old one.
    static const std::vector<EqPreset> presets{
        {"flat", "Flat", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"acoustic", "Acoustic", {5, 4.9, 4, 1, 2, 1.8, 3.5, 4.1, 3.6, 2.2}},
        {"bassboost", "Bass Booster", {5.5, 4.3, 3.6, 2.5, 1.3, 0, 0, 0, 0, 0}},
        {"bassreduce", "Bass Reducer", {-5.5, -4.3, -3.6, -2.5, -1.3, 0, 0, 0, 0, 0}},
        {"classical", "Classical", {4.8, 3.8, 3, 2.5, -1.5, -1.5, 0, 2.3, 3.3, 3.8}},
        {"dance", "Dance", {3.6, 6.6, 5, 0, 1.9, 3.6, 5.2, 4.5, 3.6, 0}},
        {"deep", "Deep", {5, 3.6, 1.8, 1, 2.8, 2.5, 1.4, -2.1, -3.6, -4.6}},
        {"electronic", "Electronic", {4.3, 3.8, 1.2, 0, -2.1, 2.3, 0.9, 1.2, 3.9, 4.8}},
        {"hiphop", "Hip-Hop", {5, 4.3, 1.5, 3, -1, -1, 1.5, -0.5, 2, 3}},
        {"jazz", "Jazz", {4, 3, 1.5, 2.3, -1.5, -1.5, 0, 1.5, 3, 3.8}},
        {"latin", "Latin", {4.5, 3, 0, 0, -1.5, -1.5, -1.5, 0, 3, 4.5}},
        {"loudness", "Loudness", {6, 4, 0, 0, -2, 0, -1, -5, 5, 1}},
        {"lounge", "Lounge", {-3, -1.5, -0.5, 1.5, 4, 2.5, 0, -1.5, 2, 1}},
        {"piano", "Piano", {3, 2, 0, 2.5, 3, 1.5, 3.5, 4.5, 3, 3.5}},
        {"pop", "Pop", {-1.5, -1, 0, 2, 4, 4, 2, 0, -1, -1.5}},
        {"rnb", "RnB", {2.6, 6.9, 5.6, 1.3, -2.2, -1.5, 2.3, 2.6, 3, 3.8}},
        {"rock", "Rock", {5, 4, 3, 1.5, -0.5, -1, 0.5, 2.5, 3.5, 4.5}},
        {"smallspeakers", "Small Speakers", {5.5, 4.3, 3.6, 2.5, 1.3, 0, -1.3, -2.5, -3.6, -4.3}},
        {"spokenword", "Spoken Word", {-3.4, -0.5, 0, 0.6, 3.4, 4.6, 4.8, 4.2, 2.5, 0}},
        {"trebleboost", "Treble Booster", {0, 0, 0, 0, 0, 1.3, 2.5, 3.6, 4.3, 5.5}},
        {"treblereduce", "Treble Reducer", {0, 0, 0, 0, 0, -1.3, -2.5, -3.6, -4.3, -5.5}},
        {"vocalboost", "Vocal Booster", {-1.5, -3, -3, 1.5, 3.5, 3.5, 3, 1.5, 0, -1.5}},
    };
    return presets;
}

const EqPreset* EqPreset::find(const QString& id) {
    const auto& presets = all();
    const auto it =
        std::find_if(presets.begin(), presets.end(), [&](const EqPreset& p) { return p.id == id; });
    // The pointer leads into the static table, which never changes, so callers may keep it but
    // must not delete it. An unknown id gives null.
    return it == presets.end() ? nullptr : &*it;
}

EqGains normalizedGains(const QList<double>& gains) {
    EqGains out{};
    // Stops at the shorter of the two lengths; bands the list doesn't reach keep the zero from the
    // initialisation. A list of 3 and 20 becomes 3, 12 and eight zeros.
    for (int i = 0; i < kEqBandCount && i < gains.size(); ++i) {
        const double g = gains[i];
        // NaN needs its own test because std::clamp would pass it through: both of its comparisons
        // are false.
        out[i] = std::isnan(g) ? 0.0 : std::clamp(g, -12.0, 12.0);
    }
    return out;
}

namespace EqTheme {
QColor green() {
    return QColor::fromRgbF(0.55f, 0.75f, 0.58f, 1.0f);
}
QColor red() {
    return QColor::fromRgbF(0.85f, 0.32f, 0.30f, 1.0f);
}
QColor box() {
    // White at a tenth of full opacity, so what lies beneath shows through.
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.1f);
}
} // namespace EqTheme

} // namespace nimbrel
