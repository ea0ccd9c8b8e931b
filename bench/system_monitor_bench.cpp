// The system monitor's cost on the main thread: one full sample of this machine's /proc,
// /sys and root volume, as the 2-second timer takes it while a monitor view is on screen
// (target: under 1 ms), and the rows the widget lays out from a sample.
#include "app/SystemControls/Monitor/SysFmt.h"
#include "app/SystemControls/Monitor/SystemSampler.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>

namespace {

void BM_SystemMonitorSample(benchmark::State& state) {
    nimbrel::SystemSampler sampler({});
    nimbrel::SysMetrics m;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    for (auto _ : state) {
        now += std::chrono::seconds(2);
        m = sampler.sample(m, now);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_SystemMonitorSample)->Unit(benchmark::kMicrosecond);

void BM_SystemMonitorRows(benchmark::State& state) {
    nimbrel::SysMetrics m;
    m.cpu = 0.42;
    m.gpu = 0.1;
    m.memUsed = 6ull << 30;
    m.memTotal = 16ull << 30;
    m.netDown = 1.5e6;
    m.diskFree = 100ull << 30;
    m.diskTotal = 500ull << 30;
    m.temp = 55.5;
    for (auto _ : state)
        benchmark::DoNotOptimize(nimbrel::sysmon::rows(m, {}));
}
BENCHMARK(BM_SystemMonitorRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
