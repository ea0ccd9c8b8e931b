#pragma once

#include "app/SystemControls/Monitor/SysMetrics.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace nimbrel {

// The number formats the monitor's views share.
namespace SysFmt {
// 0.125 → "13%": the fraction in percent, halves away from zero.
QString pct(double fraction);
// 54.4 → "54°"; the caller adds the unit letter.
QString temp(double celsius);
// Bytes per second: decimal thresholds, binary divisors ("1.0 MB/s", "977 KB/s", "0 KB/s").
QString rate(double bytesPerSecond);
// Bytes in GiB, one decimal below 100 ("99.9 GB", "100 GB").
QString gb(std::uint64_t bytes);
} // namespace SysFmt

namespace sysmon {

enum class Level { green, yellow, red };
Level levelOf(double fraction);
// Temperatures colour by where they stand between 40 °C and 100 °C.
Level temperatureLevel(double celsius);

// The widths a bar's fill takes: a sliver even at 0, full at or above 1.
double barFill(double fullWidth, double fraction);

struct Row {
    enum class Kind { bar, net, temp };
    Kind kind = Kind::bar;
    QString icon;
    QString label;
    double fraction = 0;
    QString value;              // bar value, or the temperature text ("54°C", "—")
    QString down, up;           // network rates
    std::optional<Level> level; // none: the temperature is unknown
};

struct RowSwitches {
    bool gpu = true;
    bool disk = true;
    bool net = true;
    bool temp = true;
};

// The rows of the full widget, in order; CPU and RAM always.
std::vector<Row> rows(const SysMetrics& m, RowSwitches show);

struct MiniItem {
    QString symbol;
    QString text;
};
// The compact slot's rotation, 3 to 5 items; the show switches play no part here.
std::vector<MiniItem> miniItems(const SysMetrics& m);
// Which item shows at `when`: a new one every 3 s counted from 2001-01-01 UTC, so every
// compact view on every screen shows the same one.
int miniIndex(const QDateTime& when, int count);

} // namespace sysmon
} // namespace nimbrel
