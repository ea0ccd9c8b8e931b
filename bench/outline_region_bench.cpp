// What one frame of the island opening or closing costs in the outline's own work (none of
// it runs while the island rests). To be read against a 16 ms frame.
//  - OutlineRegion: the window's clip without a compositing manager, the outline turned
//    into the hard-edged region the X server gets.
//  - IslandShadows: both shadows drawn again, blurred, with a compositing manager.

#include "app/Island/Looks/IslandLooks.h"
#include "app/Island/Looks/IslandPainter.h"
#include "app/Island/NotchRegion.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace nimbrel;

// Frames of an opening spring: size and radii between the collapsed and the open island,
// a little different every frame as the spring moves them.
struct SpringFrames {
    explicit SpringFrames(bool open) : open(open) {}

    void next() {
        wobble = wobble > 1 ? 0 : wobble + 0.013;
        const QSizeF size =
            (open ? QSizeF(600, 216) : QSizeF(200, 32)) + QSizeF(wobble * 3, wobble);
        rect = QRectF((1038 - size.width()) / 2, 0, size.width(), size.height());
        shape = NotchShape{open ? 19 + wobble : 11, open ? 32 - wobble : 20, 16, 0, 0};
    }

    bool open;
    double wobble = 0;
    QRectF rect;
    NotchShape shape;
};

void OutlineRegion(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    SpringFrames frames(state.range(1) != 0);
    for (auto _ : state) {
        frames.next();
        benchmark::DoNotOptimize(notchPixelRegion(frames.shape, frames.rect, scale));
    }
}

void IslandShadows(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    SpringFrames frames(state.range(1) != 0);
    QImage window((QSizeF(1038, 560) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    window.setDevicePixelRatio(scale);
    const auto shadows = IslandLooks::islandShadows(1, frames.open);
    for (auto _ : state) {
        frames.next();
        QPainter painter(&window);
        for (const IslandLooks::Shadow& shadow : shadows)
            IslandPainter::paintShadow(painter, frames.shape, frames.rect, shadow);
    }
}

} // namespace

BENCHMARK(OutlineRegion)
    ->ArgNames({"scale", "open"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(IslandShadows)
    ->ArgNames({"scale", "open"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
