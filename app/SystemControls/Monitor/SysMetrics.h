#pragma once

#include <QMetaType>

#include <cstdint>
#include <optional>

namespace nimbrel {

// One sample of the system monitor. GPU and temperature are absent where the machine
// reports none; the views say so rather than showing a made-up zero.
struct SysMetrics {
    double cpu = 0;              // fraction 0…1
    std::optional<double> gpu;   // fraction, usually 0…1
    std::uint64_t memUsed = 0;   // bytes
    std::uint64_t memTotal = 0;  // bytes
    double netDown = 0;          // bytes per second, loopback left out
    double netUp = 0;            // bytes per second
    std::uint64_t diskFree = 0;  // bytes available to the user on the root volume
    std::uint64_t diskTotal = 0; // bytes
    std::optional<double> temp;  // °C

    friend bool operator==(const SysMetrics&, const SysMetrics&) = default;

    double memoryFraction() const {
        return memTotal > 0 ? double(memUsed) / double(memTotal) : 0.0;
    }
    double diskFraction() const {
        return diskTotal > diskFree ? double(diskTotal - diskFree) / double(diskTotal) : 0.0;
    }
};

} // namespace nimbrel

Q_DECLARE_METATYPE(nimbrel::SysMetrics)
