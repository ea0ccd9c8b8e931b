#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace nimbrel::sysmon {

// The readers of the system monitor, one per metric, over the kernel's text files. Each
// takes the folder that stands for "/" (the real root, or a fixture tree in tests) and
// answers nothing when the file is missing or does not read as expected.

struct CpuTicks {
    double used = 0;
    double total = 0;
};
struct MemUsage {
    std::uint64_t used = 0;
    std::uint64_t total = 0;
};
struct NetCounters {
    std::uint64_t rx = 0;
    std::uint64_t tx = 0;
};
struct DiskSpace {
    std::uint64_t free = 0;
    std::uint64_t total = 0;
};

// The aggregate "cpu" line of /proc/stat. Time waiting for I/O counts as idle.
std::optional<CpuTicks> parseProcStat(const QByteArray& text);
// MemTotal − MemAvailable of /proc/meminfo, in bytes, never above the total.
std::optional<MemUsage> parseMeminfo(const QByteArray& text);
// The byte counters of /proc/net/dev summed over every interface whose name does not begin
// with "lo".
std::optional<NetCounters> parseNetDev(const QByteArray& text);

// Reads a file of the kernel's, at most `cap` bytes (procfs files report no size).
QByteArray readCapped(const QString& path, qint64 cap = 64 * 1024);

std::optional<CpuTicks> readCpu(const QString& root);
std::optional<MemUsage> readMemory(const QString& root);
std::optional<NetCounters> readNet(const QString& root);
// The busiest GPU that reports a load (sys/class/drm/card*/device/gpu_busy_percent), as a
// fraction; nothing when no driver offers one.
std::optional<double> readGpu(const QString& root);
// The mean of the CPU package's temperature sensors (sys/class/hwmon, chips named as the
// CPU drivers name themselves), readings outside 0…130 °C left out.
std::optional<double> readTemperature(const QString& root);
// Space on the file system that holds `path`.
std::optional<DiskSpace> readDisk(const QString& path);

// Whether a hwmon chip of this name measures the processor.
bool isCpuSensorChip(const QString& name);

} // namespace nimbrel::sysmon
