/*
 * Turns one sample of the machine's figures into what the monitor views draw: number texts, colour
 * levels, the rows of the full widget and the items of the compact one. The row builders take
 * their texts from the formatting functions above them and their colours from one shared pair of
 * thresholds. Nothing carries over between calls, so the same input gives the same result under
 * the same language.
 */
#include "app/SystemControls/Monitor/SysFmt.h"

#include "app/Localization/L10n.h"
#include "app/Localization/NumberText.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace SysFmt {

// The fraction is not capped: 1.07 reads "107%".
QString pct(double fraction) {
    return QString::number(std::lround(fraction * 100.0)) + u'%';
}

QString temp(double celsius) {
    return QString::number(std::lround(celsius)) + u'°';
}

QString rate(double bytesPerSecond) {
    // The larger unit is tested first. 1,000 bytes per second is 0.98 KiB and rounds to "1 KB/s";
    // anything below that reads as zero.
    if (bytesPerSecond >= 1'000'000)
        return NumberText::fixed(bytesPerSecond / 1'048'576.0, 1) + QStringLiteral(" MB/s");
    if (bytesPerSecond >= 1000)
        return NumberText::fixed(bytesPerSecond / 1024.0, 0) + QStringLiteral(" KB/s");
    return QStringLiteral("0 KB/s");
}

QString gb(std::uint64_t bytes) {
    const double g = double(bytes) / double(1ull << 30);
    return NumberText::fixed(g, g >= 100 ? 0 : 1) + QStringLiteral(" GB");
}

} // namespace SysFmt

namespace sysmon {

// The bounds belong to the upper level: exactly 0.6 is yellow and exactly 0.85 is red.
Level levelOf(double fraction) {
    if (fraction < 0.6)
        return Level::green;
    if (fraction < 0.85)
        return Level::yellow;
    return Level::red;
}

// Yellow starts at 76 °C (36 / 60 = 0.6) and red at 91 °C (51 / 60 = 0.85).
Level temperatureLevel(double celsius) {
    return levelOf(std::clamp((celsius - 40.0) / 60.0, 0.0, 1.0));
}

double barFill(double fullWidth, double fraction) {
    // The cap comes first and the floor last: at width 100, 1.3 gives 100 and 0.01 gives 3. The
    // floor also holds when the full width is below 3.
    return std::max(3.0, fullWidth * std::min(fraction, 1.0));
}

namespace {
// Level and fill come from the same fraction, so colour and length agree.
Row bar(const char* icon, QString label, double fraction, QString value) {
    Row r;
    r.kind = Row::Kind::bar;
    r.icon = QLatin1String(icon);
    r.label = std::move(label);
    r.fraction = fraction;
    r.value = std::move(value);
    r.level = levelOf(fraction);
    return r;
}
} // namespace

std::vector<Row> rows(const SysMetrics& m, RowSwitches show) {
    static const QString dot = QStringLiteral(" · ");
    std::vector<Row> out;
    out.push_back(bar("cpu", QStringLiteral("CPU"), m.cpu, SysFmt::pct(m.cpu)));
    if (show.gpu && m.gpu)
        out.push_back(bar("cpu.fill", QStringLiteral("GPU"), *m.gpu, SysFmt::pct(*m.gpu)));
    const double mem = m.memoryFraction();
    out.push_back(bar("memorychip", QStringLiteral("RAM"), mem,
                      SysFmt::pct(mem) + dot + SysFmt::gb(m.memUsed)));
    if (show.disk) {
        // The bar and percentage show used space while the amount shows free space: 125 GiB free
        // of 500 gives 75%, a yellow bar and 125 GB.
        const double disk = m.diskFraction();
        out.push_back(bar("internaldrive", L(QStringLiteral("widgets.sysmon.disk")), disk,
                          SysFmt::pct(disk) + dot + SysFmt::gb(m.diskFree) + u' ' +
                              L(QStringLiteral("widgets.sysmon.free"))));
    }
    if (show.net) {
        Row r;
        r.kind = Row::Kind::net;
        r.icon = QStringLiteral("arrow.up.arrow.down");
        r.label = L(QStringLiteral("widgets.sysmon.net"));
        r.down = SysFmt::rate(m.netDown);
        r.up = SysFmt::rate(m.netUp);
        out.push_back(r);
    }
    if (show.temp) {
        Row r;
        r.kind = Row::Kind::temp;
        r.icon = QStringLiteral("thermometer.medium");
        r.label = L(QStringLiteral("widgets.sysmon.temp"));
        // Unlike the GPU row, this one stays without a reading, showing a dash and no level.
        if (m.temp) {
            r.value = SysFmt::temp(*m.temp) + u'C';
            r.level = temperatureLevel(*m.temp);
        } else {
            r.value = QStringLiteral("—");
        }
        out.push_back(r);
    }
    return out;
}

std::vector<MiniItem> miniItems(const SysMetrics& m) {
    std::vector<MiniItem> items{{QStringLiteral("cpu"), SysFmt::pct(m.cpu)},
                                {QStringLiteral("memorychip"), SysFmt::pct(m.memoryFraction())}};
    if (m.gpu)
        items.push_back({QStringLiteral("cpu.fill"), SysFmt::pct(*m.gpu)});
    if (m.temp)
        items.push_back({QStringLiteral("thermometer.medium"), SysFmt::temp(*m.temp)});
    // Last in the list, so its index is 2, 3 or 4 depending on which optional readings exist.
    items.push_back({QStringLiteral("arrow.down"), SysFmt::rate(m.netDown)});
    return items;
}

int miniIndex(const QDateTime& when, int count) {
    // Also keeps the remainder below from dividing by zero.
    if (count <= 0)
        return 0;
    static const qint64 referenceMs =
        QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 seconds = (when.toMSecsSinceEpoch() - referenceMs) / 1000;
    // Rounds down for times before the reference too: -1 s gives step -1 and -4 s gives -2, where
    // plain division would give 0 and -1.
    const qint64 step = seconds >= 0 ? seconds / 3 : (seconds - 2) / 3;
    // The remainder of a negative step is negative, so count is added: step -1 of 4 items gives
    // index 3.
    return int(((step % count) + count) % count);
}

} // namespace sysmon
} // namespace nimbrel
