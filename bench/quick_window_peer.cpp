// The peer of the island's figures: a bare Qt Quick window of the island window's full size
// (1038 × 560), frameless and transparent, loaded through a QML engine as Nimbrel's windows
// are. It draws with the renderer and render loop Nimbrel picks on this machine, by the same
// code (prepareIslandRenderer), so a figure beside it compares like with like; Qt's own
// variables (QT_QUICK_BACKEND, QSG_RHI_BACKEND, QSG_RENDER_LOOP) steer both alike.
//
// Usage: bench_quick_window_peer [--describe | --round]
//   (none): one black rounded rectangle where the island hangs, still.
//   --describe: prints how the window draws once its first frame is under way, and exits.
//   --round: the rounded rectangle opens (640 × 216 points) while the pointer is over the
//     top of the window and closes when it leaves, and peeks (365 × 80) for 2 s at each line
//     read from its standard input, each change animated over 350 ms.
// The window hangs at the top centre of the screen, as the island's does.
#include "app/Application/RendererChoice.h"
#include "platform/Quick/RenderingInfo.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr const char* kStill = R"(
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 365
        height: 38
        radius: 14
        color: "black"
    })";

constexpr const char* kRound = R"(
    Rectangle {
        id: island
        property bool open: hover.hovered
        property bool peeking: false
        anchors.horizontalCenter: parent.horizontalCenter
        width: open ? 640 : 365
        height: open ? 216 : peeking ? 80 : 38
        radius: open ? 32 : 14
        color: "black"
        Behavior on width { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
        Behavior on height { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
        Behavior on radius { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
        Timer { id: peekEnd; interval: 2000; onTriggered: island.peeking = false }
        Connections {
            target: peekSignal
            function onActivated() { island.peeking = true; peekEnd.restart() }
        }
    }
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: island.open ? 640 : 365
        height: island.open ? 216 : 10
        HoverHandler { id: hover }
    })";

} // namespace

int main(int argc, char** argv) {
    const bool describe = argc > 1 && std::strcmp(argv[1], "--describe") == 0;
    const bool round = argc > 1 && std::strcmp(argv[1], "--round") == 0;
    QGuiApplication app(argc, argv);
    nimbrel::prepareIslandRenderer(nullptr);
    QQmlApplicationEngine engine;
    // Lines on standard input, for the round's peeks.
    std::unique_ptr<QSocketNotifier> peekSignal;
    if (round) {
        peekSignal = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(peekSignal.get(), &QSocketNotifier::activated, peekSignal.get(), [&] {
            char buffer[256];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                peekSignal->setEnabled(false);
        });
        engine.rootContext()->setContextProperty("peekSignal", peekSignal.get());
    }
    const QByteArray qml = QByteArray(R"(import QtQuick
Window {
    x: (Screen.width - width) / 2
    y: 0
    width: 1038
    height: 560
    visible: true
    color: "transparent"
    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    title: "peer"
)") + (round ? kRound : kStill) +
                           "\n}\n";
    engine.loadData(qml);
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    if (describe) {
        nimbrel::whenFirstFrameDrawn(*window, [](const nimbrel::RenderingInfo& info) {
            std::printf("%s\n", qPrintable(info.text()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
