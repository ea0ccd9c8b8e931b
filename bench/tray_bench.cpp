// The tray's costs: one card thumbnail of a large photograph (JPEG, decoded at a reduced
// scale) and of a large screenshot (PNG, decoded whole, then scaled), both off the main
// thread; and the main thread's cost of recording one copied text in a full clipboard
// history of 200 entries.
#include "app/FileTray/ClipboardStore.h"
#include "app/FileTray/Thumbnailer.h"
#include "platform/Pasteboard/FakePasteboard.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QString largeImage(QTemporaryDir& dir, const char* format) {
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < 3000; y += 100)
        for (int x = 0; x < 4000; x += 100)
            painter.fillRect(x, y, 100, 100, QColor::fromHsv((x + y) % 360, 180, 200));
    painter.end();
    const QString path = dir.filePath(QStringLiteral("large.") + QString::fromLatin1(format));
    image.save(path, format, 85);
    return path;
}

void thumbnail(benchmark::State& state, const char* format) {
    QTemporaryDir dir;
    const QString path = largeImage(dir, format);
    for (auto _ : state)
        benchmark::DoNotOptimize(nimbrel::Thumbnailer::make(path, 160));
}

void BM_ThumbnailJpeg4000x3000(benchmark::State& state) {
    thumbnail(state, "jpg");
}
BENCHMARK(BM_ThumbnailJpeg4000x3000)->Unit(benchmark::kMillisecond);

void BM_ThumbnailPng4000x3000(benchmark::State& state) {
    thumbnail(state, "png");
}
BENCHMARK(BM_ThumbnailPng4000x3000)->Unit(benchmark::kMillisecond);

void BM_ClipboardCopyIntoFullHistory(benchmark::State& state) {
    nimbrel::FakePasteboard pasteboard;
    pasteboard.announceAtOnce = true;
    nimbrel::ClipboardStore store(&pasteboard);
    store.setMaxItems(200);
    store.setEnabled(true);
    const QString filler(1024, QLatin1Char('x'));
    for (int i = 0; i < 200; ++i)
        pasteboard.copyText(filler + QString::number(i));
    int n = 0;
    for (auto _ : state)
        pasteboard.copyText(QStringLiteral("Việt %1 ").arg(n++) + filler);
}
BENCHMARK(BM_ClipboardCopyIntoFullHistory)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
