/*
 * Reads processor, memory, network, graphics, temperature and disk figures from Linux's /proc and
 * /sys files and from statvfs. The parsers work on plain text, and apart from the disk query the
 * readers put a given root in front of their paths, so both can run on a prepared tree. A figure
 * that cannot be read comes back as an empty optional, never as a made-up zero. Processor and
 * network values are running totals, so a load or a rate takes the difference of two readings. No
 * state is kept between calls.
 */
#include "app/SystemControls/Monitor/SystemReaders.h"

#include <QDir>
#include <QFile>

#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <vector>

namespace nimbrel::sysmon {

namespace {

// An empty word or one with trailing letters gives none, which keeps a real 0 apart from an
// unreadable value.
std::optional<std::uint64_t> toUInt(const QByteArray& word) {
    bool ok = false;
    const qulonglong value = word.toULongLong(&ok);
    return ok ? std::optional<std::uint64_t>(value) : std::nullopt;
}

// "MemTotal:       16314140 kB" → bytes.
std::optional<std::uint64_t> meminfoBytes(const QByteArray& line) {
    // Collapsing the padding first makes the number the second word, however the columns are
    // aligned.
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() < 2)
        return std::nullopt;
    const auto value = toUInt(words.at(1));
    if (!value)
        return std::nullopt;
    const bool kilo = words.size() >= 3 && words.at(2) == "kB";
    // 16314140 kB becomes 16,705,679,360 bytes; without the unit the number is taken as bytes.
    return kilo ? *value * 1024 : *value;
}

} // namespace

std::optional<CpuTicks> parseProcStat(const QByteArray& text) {
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // The exact match takes the line summing all processors and passes over "cpu0", "cpu1" and
        // so on.
        if (words.isEmpty() || words.first() != "cpu")
            continue;
        // user nice system idle iowait irq softirq steal (guest time is inside user already)
        std::array<double, 8> t{};
        // The label and the four columns up to idle are the least needed to tell used from idle
        // time.
        if (words.size() < 5)
            return std::nullopt;
        // Column i sits at word i + 1, after the label. Missing later columns stay 0, and those
        // past the eighth are ignored so guest time is not counted twice.
        for (std::size_t i = 0; i < t.size() && int(i) + 1 < words.size(); ++i) {
            const auto value = toUInt(words.at(int(i) + 1));
            if (!value)
                return std::nullopt;
            t[i] = double(*value);
        }
        // Waiting for I/O counts as idle: "cpu 100 0 50 800 50 0 0 0" gives idle 850, used 150 and
        // total 1000.
        const double idle = t[3] + t[4];
        const double used = t[0] + t[1] + t[2] + t[5] + t[6] + t[7];
        return CpuTicks{used, used + idle};
    }
    return std::nullopt;
}

std::optional<MemUsage> parseMeminfo(const QByteArray& text) {
    std::optional<std::uint64_t> total, available;
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("MemTotal:"))
            total = meminfoBytes(line);
        else if (line.startsWith("MemAvailable:"))
            available = meminfoBytes(line);
    }
    if (!total)
        return std::nullopt;
    // A kernel without MemAvailable (before 3.14) leaves the use unknown: report none used
    // rather than all of it.
    const std::uint64_t avail = available.value_or(*total);
    // The values are unsigned, so subtracting a larger available figure would wrap round to a huge
    // number.
    const std::uint64_t used = avail < *total ? *total - avail : 0;
    return MemUsage{std::min(used, *total), *total};
}

std::optional<NetCounters> parseNetDev(const QByteArray& text) {
    NetCounters sum;
    bool any = false;
    for (const QByteArray& line : text.split('\n')) {
        // Split at the colon rather than at spaces, because the first counter may follow it
        // directly, as in "eth0:1234".
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        if (name.isEmpty() || name.contains('|'))
            continue;
        const QList<QByteArray> fields = line.mid(colon + 1).simplified().split(' ');
        // Received bytes are the first column and sent bytes the ninth, so nine fields are the
        // minimum.
        if (fields.size() < 9)
            continue;
        const auto rx = toUInt(fields.at(0));
        const auto tx = toUInt(fields.at(8));
        if (!rx || !tx)
            continue;
        // Set before loopback is skipped, so a machine with only loopback reports zero traffic
        // rather than an unknown figure.
        any = true;
        if (name.startsWith("lo"))
            continue;
        sum.rx += *rx;
        sum.tx += *tx;
    }
    return any ? std::optional<NetCounters>(sum) : std::nullopt;
}

// A file that cannot be opened yields empty text, which the parsers turn into none. The cap bounds
// the memory used; anything beyond it is dropped.
QByteArray readCapped(const QString& path, qint64 cap) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(cap);
}

std::optional<CpuTicks> readCpu(const QString& root) {
    return parseProcStat(readCapped(root + QStringLiteral("/proc/stat")));
}

std::optional<MemUsage> readMemory(const QString& root) {
    return parseMeminfo(readCapped(root + QStringLiteral("/proc/meminfo")));
}

std::optional<NetCounters> readNet(const QString& root) {
    // The table has a line per interface, and any beyond the cap would be missing from the sum.
    return parseNetDev(readCapped(root + QStringLiteral("/proc/net/dev"), 256 * 1024));
}

std::optional<double> readGpu(const QString& root) {
    const QDir drm(root + QStringLiteral("/sys/class/drm"));
    std::optional<double> best;
    for (const QString& card :
         drm.entryList({QStringLiteral("card*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Connector entries (card0-HDMI-A-1) carry no load of their own.
        if (card.contains(u'-'))
            continue;
        const QByteArray text =
            readCapped(drm.filePath(card) + QStringLiteral("/device/gpu_busy_percent"), 64)
                .trimmed();
        // A card whose driver offers no such file gives empty text and is passed over.
        const auto value = toUInt(text);
        if (!value)
            continue;
        // The busiest card wins: 12 and 80 give 0.8. An idle card still yields 0.0, not none.
        best = std::max(best.value_or(0.0), double(*value) / 100.0);
    }
    return best;
}

// Whole names are compared, so sensors of drives or network cards do not enter the processor's
// average.
bool isCpuSensorChip(const QString& name) {
    static const std::array<QLatin1String, 7> chips{
        QLatin1String("coretemp"),    QLatin1String("k10temp"),     QLatin1String("zenpower"),
        QLatin1String("cpu_thermal"), QLatin1String("cpu-thermal"), QLatin1String("soc_thermal"),
        QLatin1String("soc-thermal")};
    return std::find(chips.begin(), chips.end(), name) != chips.end();
}

std::optional<double> readTemperature(const QString& root) {
    const QDir hwmon(root + QStringLiteral("/sys/class/hwmon"));
    std::vector<double> readings;
    for (const QString& chip : hwmon.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(hwmon.filePath(chip));
        const QString name =
            QString::fromUtf8(readCapped(dir.filePath(QStringLiteral("name")), 128).trimmed());
        if (!isCpuSensorChip(name))
            continue;
        for (const QString& input : dir.entryList({QStringLiteral("temp*_input")}, QDir::Files)) {
            bool ok = false;
            // The kernel reports thousandths of a degree: 54400 is 54.4 °C.
            const double milli = readCapped(dir.filePath(input), 64).trimmed().toDouble(&ok);
            const double celsius = milli / 1000.0;
            // Both bounds are exclusive, so an input stuck at 0 does not pull the average down.
            if (ok && celsius > 0 && celsius < 130)
                readings.push_back(celsius);
        }
    }
    if (readings.empty())
        return std::nullopt;
    double sum = 0;
    for (double v : readings)
        sum += v;
    // A plain mean over the accepted inputs of all matching chips: 50, 54 and 61 give 55. The
    // check above rules out a division by zero.
    return sum / double(readings.size());
}

std::optional<DiskSpace> readDisk(const QString& path) {
    struct statvfs info {};
    // File systems without storage of their own report zero blocks, and so have no usable size.
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0 || info.f_blocks == 0)
        return std::nullopt;
    // Block counts are in fragment units; the block size stands in where the fragment size is
    // zero.
    const std::uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    // Widened to 64 bits before multiplying. The free figure leaves out blocks reserved for root,
    // so total minus free counts them as used.
    return DiskSpace{std::uint64_t(info.f_bavail) * unit, std::uint64_t(info.f_blocks) * unit};
}

} // namespace nimbrel::sysmon
