#pragma once

#include "app/SystemControls/Monitor/SysMetrics.h"
#include "platform/Time/Clock.h"

#include <QString>

#include <optional>

namespace nimbrel {

// Takes one sample of every metric. CPU load and network rates are differences against the
// previous sample, which this keeps; a reader that fails leaves its part of `current` as it
// was (CPU, network, disk), reports nothing used (memory) or reports none (GPU, temperature).
class SystemSampler {
public:
    struct Roots {
        // The folder standing for "/" when reading /proc and /sys; empty for the real one.
        QString root;
        // The path whose file system counts as the disk.
        QString diskPath = QStringLiteral("/");
    };

    explicit SystemSampler(Roots roots) : m_roots(std::move(roots)) {}

    SysMetrics sample(const SysMetrics& current, SteadyTime now);

    // Forgets the previous counters, so the next sample starts afresh (no CPU change, no
    // network rate) instead of averaging over however long sampling was paused.
    void resetBaselines();

private:
    double sampleCpu(double current);
    std::pair<double, double> sampleNet(const SysMetrics& current, SteadyTime now);

    struct PrevNet {
        std::uint64_t rx = 0;
        std::uint64_t tx = 0;
        SteadyTime at{};
    };

    Roots m_roots;
    std::optional<std::pair<double, double>> m_prevCpu; // used, total
    std::optional<PrevNet> m_prevNet;
};

} // namespace nimbrel
