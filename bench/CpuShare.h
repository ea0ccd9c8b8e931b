#pragma once
// The CPU a view costs while the event loop runs, for the view benchmarks under Xvfb.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <ctime>
#include <functional>

namespace nimbrel::bench {

inline double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Share of one core (in per cent) used while the event loop runs for `seconds`, calling
// `step` (when given) every 16 ms meanwhile with the seconds gone. A loop of its own:
// quitting the application would close its windows.
inline double measure(double seconds, const std::function<void(double)>& step = {}) {
    const double before = cpuSeconds();
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer tick;
    if (step) {
        QObject::connect(&tick, &QTimer::timeout, &loop,
                         [&] { step(double(elapsed.elapsed()) / 1000.0); });
        tick.start(16);
    }
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return 100 * (cpuSeconds() - before) / seconds;
}

} // namespace nimbrel::bench
