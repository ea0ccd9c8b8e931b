// Cost of one frame of each compact visualiser and of the spinning vinyl, painted at 2×
// as the island shows them, and of drawing the vinyl's disc bitmap (once per track).
// The island redraws a playing visualiser at most 30 times a second: the per-frame figures
// are to be read against that 33 ms budget, shared with everything else on screen.

#include "app/Music/Visuals/ArtworkPainter.h"
#include "app/Music/Visuals/VisualizerItem.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace nimbrel;

const QList<QColor> kColors{QColor(0xff, 0x5e, 0x9a), QColor(0x7a, 0x5c, 0xff)};

template <typename Paint> void paintFrames(benchmark::State& state, QSizeF size, Paint paint) {
    QImage canvas((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    double t = 1000;
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, t);
        t += 1.0 / 30;
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

void BarsFrame(benchmark::State& state) {
    paintFrames(state, {20, 13}, [](QPainter& p, double t) {
        Visualizer::paintBars(p, {20, 13}, t, kColors);
    });
}
void WaveFrame(benchmark::State& state) {
    paintFrames(state, {30, 14}, [](QPainter& p, double t) {
        Visualizer::paintWave(p, {30, 14}, t, kColors);
    });
}
void CircleFrame(benchmark::State& state) {
    paintFrames(state, {18, 18}, [](QPainter& p, double t) {
        Visualizer::paintCircle(p, {18, 18}, t, kColors);
    });
}
void DotsFrame(benchmark::State& state) {
    paintFrames(state, {24, 16}, [](QPainter& p, double t) {
        Visualizer::paintDots(p, {24, 16}, 3, t, kColors);
    });
}

// The disc drawn once when the track changes: the placeholder with its curved title.
void VinylDiscRender(benchmark::State& state) {
    const double size = double(state.range(0));
    for (auto _ : state) {
        QImage disc = ArtworkPainter::renderVinylDisc(
            size, 2, QImage(), QStringLiteral("Midnight City Lights"), false);
        benchmark::DoNotOptimize(disc.constBits());
    }
}

// One frame of the spinning vinyl: the disc bitmap turned and drawn.
void VinylSpinFrame(benchmark::State& state) {
    const double size = double(state.range(0));
    const QImage disc =
        ArtworkPainter::renderVinylDisc(size, 2, QImage(), QStringLiteral("Midnight City"), false);
    double angle = 0;
    paintFrames(state, {size, size}, [&](QPainter& p, double) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(size / 2, size / 2);
        p.rotate(angle += 1.5);
        p.translate(-size / 2, -size / 2);
        p.drawImage(QRectF(0, 0, size, size), disc);
    });
}

} // namespace

BENCHMARK(BarsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(WaveFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(CircleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(DotsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(VinylDiscRender)->Arg(24)->Arg(180)->Unit(benchmark::kMicrosecond);
BENCHMARK(VinylSpinFrame)->Arg(24)->Arg(180)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the titles
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
