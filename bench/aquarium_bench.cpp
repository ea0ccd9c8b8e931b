// The aquarium's drawing at twice the scale, for a tank of 600 × 360 points (the island's
// aquarium panel): the still water (gradient and seabed, drawn once per size), and one
// moving frame over it (kelp, bubbles and six fish), which the tank redraws up to 30 times a
// second, so 33 ms is the whole budget of a frame.
#include "app/Aquarium/AquariumWater.h"
#include "app/Aquarium/SwimmingTank.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

using namespace nimbrel;

constexpr double kScale = 2;
const QSizeF kTank(600, 360);

QList<Fish> sixFish() {
    QList<Fish> out;
    for (FishSpecies species : allSpecies()) {
        Fish f;
        f.id = QUuid::createUuid();
        f.species = species;
        f.fed = QDateTime::currentDateTimeUtc();
        f.growth = 0.5;
        f.seed = double(out.size()) / 6.0;
        out.append(f);
    }
    return out;
}

void stillWater(benchmark::State& state) {
    for (auto _ : state) {
        const QImage image = SwimmingTank::stillWater(kTank, kScale);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void movingFrame(benchmark::State& state) {
    const QImage still = SwimmingTank::stillWater(kTank, kScale);
    const QList<Fish> fish = sixFish();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QImage image((kTank * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    double t = 800000000;
    for (auto _ : state) {
        QPainter p(&image);
        p.scale(kScale, kScale);
        p.drawImage(QRectF(QPointF(0, 0), kTank), still);
        AquariumWater::paintKelp(p, kTank, t);
        AquariumWater::paintBubbles(p, kTank, t);
        SwimmingTank::paintFishes(p, fish, t, kTank, true, now);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        t += 1.0 / 30;
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("aquarium/still-water/600x360@2x", stillWater)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("aquarium/frame/600x360@2x-six-fish", movingFrame)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
