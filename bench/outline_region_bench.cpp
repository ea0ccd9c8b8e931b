// Cost of the window's clip without a compositing manager: turning the island's outline
// into the hard-edged region the X server gets, once per animated frame while the island
// opens or closes (and never while it rests). To be read against a 16 ms frame.

#include "app/Island/NotchRegion.h"

#include <benchmark/benchmark.h>

namespace {

using namespace nimbrel;

// One frame of an opening spring: size and radii between the collapsed and the open island,
// a little different every frame as the spring moves them.
void OutlineRegion(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    const bool open = state.range(1) != 0;
    const QSizeF size = open ? QSizeF(600, 216) : QSizeF(200, 32);
    double wobble = 0;
    for (auto _ : state) {
        wobble = wobble > 1 ? 0 : wobble + 0.013;
        const QSizeF s = size + QSizeF(wobble * 3, wobble);
        const QRectF rect((1038 - s.width()) / 2, 0, s.width(), s.height());
        const NotchShape shape{open ? 19 + wobble : 11, open ? 32 - wobble : 20, 16, 0, 0};
        benchmark::DoNotOptimize(notchPixelRegion(shape, rect, scale));
    }
}

} // namespace

BENCHMARK(OutlineRegion)
    ->ArgNames({"scale", "open"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
