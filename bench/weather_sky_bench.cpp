// One frame of each weather and season sky at twice the scale, on the open island (640 ×
// 216 points) and the closed one (240 × 32), as the live views draw it: a 30-per-second sky
// has 33 ms a frame, and should take a small part of it.
#include "app/Weather/Sky/SeasonSky.h"
#include "app/Weather/Sky/SkyLayer.h"
#include "app/Weather/Sky/ZorodidEda.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

using namespace nimbrel;

// Image pixels per point, applied both to the image size and to the painter, so the skies keep
// drawing in points.
constexpr double kScale = 2;

struct Island {
    const char* name;
    QSizeF size;
};
constexpr Island kOpen{"open", QSizeF(640, 216)};
constexpr Island kClosed{"closed", QSizeF(240, 32)};

// Paints one sky again and again into an image of twice the island's size: the open island's 640 ×
// 216 points become 1280 × 432 pixels, the closed one's 240 × 32 become 480 × 64.
void frames(benchmark::State& state, const Island& island,
            const std::function<void(QPainter&, double, SkyScratch&)>& draw) {
    QImage image((island.size * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // One scratch serves all frames of a run, so whatever the renderer keeps in it carries over
    // from frame to frame.
    SkyScratch scratch;
    double t = 800000000;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.scale(kScale, kScale);
        draw(p, t, scratch);
        // The painter has to let go of the image before its pixels are handed on as the frame's
        // result.
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        // Time moves on by one frame at 30 a second, so successive iterations draw successive
        // moments, not the same picture.
        t += 1.0 / 30;
    }
}

void weather(benchmark::State& state, int code, bool day, const Island& island) {
    WeatherSkyInputs in;
    in.code = code;
    in.isDay = day;
    frames(state, island, [&](QPainter& p, double t, SkyScratch& scratch) {
        ZorodidEda::render(p, island.size, t, in, &scratch);
    });
}

void season(benchmark::State& state, Season s, const Island& island) {
    frames(state, island, [&](QPainter& p, double t, SkyScratch& scratch) {
        SeasonSky::render(p, island.size, t, SeasonSkyInputs{s, {}, {}, {}}, &scratch);
    });
}

void registerAll() {
    struct Scene {
        const char* name;
        int code;
        bool day;
    };
    const Scene scenes[] = {{"clear_day", 0, true},      {"clear_night", 0, false},
                            {"few_clouds_day", 2, true}, {"cloudy_day", 3, true},
                            {"cloudy_night", 3, false},  {"fog", 45, true},
                            {"drizzle", 61, true},       {"heavy_rain", 65, true},
                            {"snow", 73, true},          {"storm", 95, false}};
    // The registered lambdas run after registerAll has returned. The island may stay a pointer
    // because kOpen and kClosed have static storage, but each Scene is captured by copy, as scenes
    // is a local array.
    for (const Island* island : {&kOpen, &kClosed}) {
        for (const Scene& s : scenes)
            benchmark::RegisterBenchmark(
                (std::string("WeatherSky/") + s.name + "/" + island->name).c_str(),
                [s, island](benchmark::State& st) { weather(st, s.code, s.day, *island); })
                ->Unit(benchmark::kMillisecond);
        for (const auto& [name, s] :
             {std::pair{"spring", Season::spring}, std::pair{"summer", Season::summer},
              std::pair{"autumn", Season::autumn}, std::pair{"winter", Season::winter}})
            benchmark::RegisterBenchmark(
                (std::string("SeasonSky/") + name + "/" + island->name).c_str(),
                [s = s, island](benchmark::State& st) { season(st, s, *island); })
                ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QGuiApplication is constructed, so this must be set
    // first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
