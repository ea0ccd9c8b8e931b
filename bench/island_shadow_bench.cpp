// Cost of the island's shadows while the outline moves: both shadows are drawn again,
// blurred, in every frame of an opening or closing (and never while the island rests).
// To be read against a 16 ms frame.

#include "app/Island/Looks/IslandLooks.h"
#include "app/Island/Looks/IslandPainter.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace nimbrel;

void IslandShadows(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    const bool open = state.range(1) != 0;
    const QSizeF size = open ? QSizeF(600, 216) : QSizeF(200, 32);
    QImage window(QSize(1038, 560) * scale, QImage::Format_ARGB32_Premultiplied);
    window.setDevicePixelRatio(scale);
    const auto shadows = IslandLooks::islandShadows(1, open);
    double wobble = 0;
    for (auto _ : state) {
        wobble = wobble > 1 ? 0 : wobble + 0.013;
        const QSizeF s = size + QSizeF(wobble * 3, wobble);
        const QRectF rect((1038 - s.width()) / 2, 0, s.width(), s.height());
        const NotchShape shape{open ? 19 + wobble : 11, open ? 32 - wobble : 20, 16, 0, 0};
        QPainter painter(&window);
        for (const IslandLooks::Shadow& shadow : shadows)
            IslandPainter::paintShadow(painter, shape, rect, shadow);
    }
}

} // namespace

BENCHMARK(IslandShadows)
    ->ArgNames({"scale", "open"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
