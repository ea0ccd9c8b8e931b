// The water reminder's drawing at twice the scale: one frame of the nook's glass (50 × 68
// points) in each vessel, one frame of each reminder character (56 points), and the compact
// drop. Each moving view redraws up to 30 times a second, so 33 ms is the whole budget of a
// frame; these should take a small part of it.
#include "app/Water/WaterCharacters.h"
#include "app/Water/WaterDrop.h"
#include "app/Water/WaterGlass.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

using namespace nimbrel;

constexpr double kScale = 2;

template <typename Draw> void frames(benchmark::State& state, QSizeF size, Draw draw) {
    QImage image((size * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    double t = 800000000;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.scale(kScale, kScale);
        draw(p, t);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        t += 1.0 / 30;
    }
}

void glass(benchmark::State& state, CupStyle style) {
    frames(state, WaterGlass::kNookSize, [style](QPainter& p, double t) {
        WaterGlass::paint(p, WaterGlass::kNookSize, style, 0.6, t);
    });
}

void character(benchmark::State& state, WaterCharacters::Character c) {
    frames(state, QSizeF(56, 56), [c](QPainter& p, double t) {
        WaterCharacters::paint(p, c, QRectF(0, 0, 56, 56), Qt::white, t);
    });
}

void drop(benchmark::State& state) {
    frames(state, QSizeF(14, 14), [](QPainter& p, double) {
        WaterDrop::paintProgress(p, QRectF(0, 0, 14, 14), 0.6, QColor(77, 189, 255));
    });
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("water/glass/tumbler", glass, CupStyle::tumbler);
    benchmark::RegisterBenchmark("water/glass/bottle", glass, CupStyle::bottle);
    benchmark::RegisterBenchmark("water/glass/mug", glass, CupStyle::mug);
    benchmark::RegisterBenchmark("water/glass/jar", glass, CupStyle::jar);
    benchmark::RegisterBenchmark("water/character/girl", character,
                                 WaterCharacters::Character::girl);
    benchmark::RegisterBenchmark("water/character/boy", character, WaterCharacters::Character::boy);
    benchmark::RegisterBenchmark("water/character/shark", character,
                                 WaterCharacters::Character::shark);
    benchmark::RegisterBenchmark("water/drop", drop);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
