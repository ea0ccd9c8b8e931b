// The peer of the island's resident-cost figures: a bare Qt Quick window of the island
// window's full size (1038 × 560), frameless and transparent, drawing one black rounded
// rectangle where the island hangs, loaded through a QML engine as Nimbrel's windows are.
// It draws with the renderer and render loop Nimbrel picks on this machine, by the same
// code (prepareIslandRenderer), so a figure beside it compares like with like; Qt's own
// variables (QT_QUICK_BACKEND, QSG_RHI_BACKEND, QSG_RENDER_LOOP) steer both alike.
//
// Usage: bench_quick_window_peer [--describe]
//   --describe: prints how the window draws once its first frame is under way, and exits.
#include "app/Application/RendererChoice.h"
#include "platform/Quick/RenderingInfo.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool describe = argc > 1 && std::strcmp(argv[1], "--describe") == 0;
    QGuiApplication app(argc, argv);
    nimbrel::prepareIslandRenderer(nullptr);
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
Window {
    width: 1038
    height: 560
    visible: true
    color: "transparent"
    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    title: "peer"
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 365
        height: 38
        radius: 14
        color: "black"
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    if (describe) {
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        if (!window)
            return 1;
        nimbrel::whenFirstFrameDrawn(*window, [](const nimbrel::RenderingInfo& info) {
            std::printf("%s\n", qPrintable(info.text()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
