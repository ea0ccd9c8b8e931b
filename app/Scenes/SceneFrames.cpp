// Writes one loop of one of our scenes as raw RGB frames on standard output, for ffmpeg
// (scripts/scene-clips): nimbrel_scene_frames <slug> <width> <height> <frames per second>.
// With --list, prints the slugs of our scenes, one a line.
#include "app/Scenes/OwnScenes.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>

using namespace nimbrel;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--list")) {
        for (const OwnScene& scene : OwnScenes::all())
            std::printf("%s\n", qPrintable(scene.slug));
        return 0;
    }
    bool wOk = false, hOk = false, fOk = false;
    const QString slug = args.value(0);
    const int width = args.value(1).toInt(&wOk);
    const int height = args.value(2).toInt(&hOk);
    const int fps = args.value(3).toInt(&fOk);
    if (args.size() != 4 || !OwnScenes::isOwn(slug) || !wOk || !hOk || !fOk || width < 16 ||
        height < 16 || width > 3840 || height > 2160 || width % 2 || height % 2 || fps < 1 ||
        fps > 60) {
        std::fprintf(stderr, "usage: nimbrel_scene_frames <slug> <width> <height> <fps>\n"
                             "       nimbrel_scene_frames --list\n");
        return 2;
    }
    const int frames = int(std::lround(OwnScenes::kLoopSeconds * fps));
    QImage frame(width, height, QImage::Format_RGB888);
    for (int i = 0; i < frames; ++i) {
        frame.fill(Qt::black);
        {
            QPainter painter(&frame);
            OwnScenes::paintFrame(painter, QRectF(0, 0, width, height), slug, double(i) / fps);
        }
        for (int y = 0; y < height; ++y) {
            const std::size_t row = std::size_t(width) * 3;
            if (std::fwrite(frame.constScanLine(y), 1, row, stdout) != row)
                return 1;
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
