#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <vector>

namespace nimbrel {

inline constexpr int kEqBandCount = 10;
using EqGains = std::array<double, kEqBandCount>;

// One entry of the preset menu; `id` is what the eqPreset setting stores.
struct EqPreset {
    QString id;
    QString name;
    EqGains gains{};

    // Band centres in Hz, lowest first; the filters and the analyser share them.
    static const std::array<double, kEqBandCount>& isoFreqs();
    // Labels under the band sliders (the first two round 31.5 and 63 up).
    static const std::array<QString, kEqBandCount>& bandLabelsHz();
    // The 22 presets in menu order, "flat" first.
    static const std::vector<EqPreset>& all();
    static const EqPreset* find(const QString& id);
};

// Band gains as the filters take them: a stored list of any length padded with zeros or cut
// to ten, each value within ±12 dB, NaN as 0.
EqGains normalizedGains(const QList<double>& gains);

namespace EqTheme {
QColor green();
QColor red();
QColor box();
} // namespace EqTheme

} // namespace nimbrel
