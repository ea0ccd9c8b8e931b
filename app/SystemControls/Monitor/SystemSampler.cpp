/*
 * Builds each SysMetrics from the readers: GPU, temperature, memory and disk are taken as read,
 * while CPU load and network rates come from the distance to counters kept from an earlier call.
 * Those counters move on only when a read succeeds, so after a failed one the next difference
 * spans the longer gap.
 */
#include "app/SystemControls/Monitor/SystemSampler.h"

#include "app/SystemControls/Monitor/SystemReaders.h"

#include <algorithm>

namespace nimbrel {

SysMetrics SystemSampler::sample(const SysMetrics& current, SteadyTime now) {
    SysMetrics m;
    m.cpu = sampleCpu(current.cpu);
    m.gpu = sysmon::readGpu(m_roots.root);
    if (const auto mem = sysmon::readMemory(m_roots.root)) {
        m.memUsed = mem->used;
        m.memTotal = mem->total;
    }
    std::tie(m.netDown, m.netUp) = sampleNet(current, now);
    if (const auto disk = sysmon::readDisk(m_roots.diskPath)) {
        m.diskFree = disk->free;
        m.diskTotal = disk->total;
    } else {
        m.diskFree = current.diskFree;
        m.diskTotal = current.diskTotal;
    }
    m.temp = sysmon::readTemperature(m_roots.root);
    return m;
}

void SystemSampler::resetBaselines() {
    m_prevCpu.reset();
    m_prevNet.reset();
}

double SystemSampler::sampleCpu(double current) {
    const auto ticks = sysmon::readCpu(m_roots.root);
    if (!ticks)
        return current;
    double result = current;
    if (m_prevCpu) {
        const double dTotal = ticks->total - m_prevCpu->second;
        // Total ticks going from 1000 to 1200 and used from 300 to 350 give 50 / 200 = 0.25. A
        // total that has not advanced keeps the old load and avoids dividing by zero.
        if (dTotal > 0)
            result = std::max(0.0, std::min(1.0, (ticks->used - m_prevCpu->first) / dTotal));
    }
    m_prevCpu = std::pair(ticks->used, ticks->total);
    return result;
}

std::pair<double, double> SystemSampler::sampleNet(const SysMetrics& current, SteadyTime now) {
    const auto counters = sysmon::readNet(m_roots.root);
    if (!counters)
        return {current.netDown, current.netUp};
    double down = 0, up = 0;
    // Without an earlier sample both rates are 0. 3000 more bytes after 2 s give 1500 per second.
    if (m_prevNet && now > m_prevNet->at) {
        const double dt = std::chrono::duration<double>(now - m_prevNet->at).count();
        // A counter that went backwards (an interface gone, a driver reset) gives no rate
        // for this sample rather than a wrapped, enormous one.
        if (counters->rx >= m_prevNet->rx)
            down = double(counters->rx - m_prevNet->rx) / dt;
        if (counters->tx >= m_prevNet->tx)
            up = double(counters->tx - m_prevNet->tx) / dt;
    }
    m_prevNet = PrevNet{counters->rx, counters->tx, now};
    return {down, up};
}

} // namespace nimbrel
