// The cost of one frame of a picture window's animation on an X display (run it under Xvfb),
// shown the way the wild Pokémon's panel shows its frames: each frame is a timer of the main
// scheduler that puts the next prepared picture (on the server since the start) on show and
// schedules the one after, clipped to the picture's shape as on a desktop without a
// compositing manager, and unclipped as under one. Beside it the same chain of timers showing
// nothing: the event loop's own cost of a timer wake-up, which no frame can go below.
// Printed: CPU time of the process (all threads) per frame, medians of some runs.
// Usage: bench_picture_frames [seconds per run] [runs]
#include "platform/IslandWindow/IslandWindowX11.h"
#include "platform/IslandWindow/PictureWindow.h"
#include "platform/Time/Scheduler.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace nimbrel;

namespace {

constexpr std::chrono::milliseconds kInterval{100};
constexpr int kFrames = 24;

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// A disc that moves across the picture frame by frame: each frame has a shape of its own.
QList<QImage> frames(QSize size) {
    QList<QImage> out;
    for (int i = 0; i < kFrames; ++i) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv(i * 360 / kFrames, 200, 230));
        const double x = size.width() * (0.3 + 0.4 * i / kFrames);
        painter.drawEllipse(QPointF(x, size.height() / 2.0), size.height() / 3.0,
                            size.height() / 3.0);
        out.append(image);
    }
    return out;
}

// Runs the chain of frame timers for `seconds`, `show` (when given) showing frame i; the
// CPU microseconds a frame.
double run(double seconds, const std::function<void(int)>& show) {
    Scheduler& scheduler = Scheduler::main();
    int shown = 0;
    bool running = true;
    std::function<void()> next = [&] {
        if (show)
            show(shown % kFrames);
        ++shown;
        if (running)
            scheduler.after(kInterval, next);
    };
    QEventLoop loop;
    scheduler.after(kInterval, next);
    // Settle, then measure.
    scheduler.after(std::chrono::milliseconds(500), [&] { loop.quit(); });
    loop.exec();
    const double cpu = cpuSeconds();
    const int first = shown;
    scheduler.after(std::chrono::milliseconds(qint64(seconds * 1000)), [&] { loop.quit(); });
    loop.exec();
    const int count = std::max(1, shown - first);
    const double cost = (cpuSeconds() - cpu) * 1e6 / count;
    running = false;
    loop.processEvents(QEventLoop::AllEvents, 100);
    return cost;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 5;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    PictureWindow window;
    window.setGeometry(QRect(200, 200, 120, 100));
    islandwindow::prepare(&window);
    window.create();
    window.setPictures(frames((QSizeF(window.size()) * window.devicePixelRatio()).toSize()));
    window.showPicture(0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("picture frames: the window did not show\n");
        return 1;
    }
    std::vector<double> idle, clipped, plain;
    for (int i = 0; i < runs; ++i) {
        idle.push_back(run(seconds, {}));
        window.setClipped(true);
        clipped.push_back(run(seconds, [&](int frame) { window.showPicture(frame); }));
        window.setClipped(false);
        plain.push_back(run(seconds, [&](int frame) { window.showPicture(frame); }));
    }
    std::printf("picture frames (%s, %d frames of %d x %d pixels, one every %lld ms; %d runs of "
                "%.0f s, medians)\n",
                window.serverSide() ? "pictures on the X server" : "pictures painted here", kFrames,
                window.width(), window.height(), qlonglong(kInterval.count()), runs, seconds);
    std::printf("picture frames: CPU a frame clipped %.1f us, unclipped %.1f us; a timer "
                "that shows nothing %.1f us\n",
                median(clipped), median(plain), median(idle));
    return 0;
}
