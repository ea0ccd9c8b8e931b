// Drawing cost of the equaliser panel's band row: ten band tracks with level meters painted
// into one picture at twice the scale, as each meter update (30 a second) redraws them.
#include "app/Equalizer/Views/EqSliderItems.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

void BandRow(benchmark::State& state) {
    std::array<std::unique_ptr<nimbrel::EqBandTrack>, 10> tracks;
    for (int i = 0; i < 10; ++i) {
        tracks[i] = std::make_unique<nimbrel::EqBandTrack>();
        tracks[i]->setSize({40, 150});
        tracks[i]->setValue(-12 + 2.4 * i);
    }
    QImage image(2 * (10 * 40 + 9 * 5), 2 * 150, QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(2, 2);
        for (int i = 0; i < 10; ++i) {
            tracks[i]->setLevel(((frame + i * 7) % 20) / 20.0);
            painter.save();
            painter.translate(i * 45, 0);
            tracks[i]->paint(&painter);
            painter.restore();
        }
        ++frame;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BandRow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
