// The peer of the island's resident-cost figures: a bare Qt Quick window of the island
// window's full size (1038 × 560), frameless and transparent, drawing one black rounded
// rectangle where the island hangs, loaded through a QML engine as Nimbrel's windows are.
//
// Usage: bench_quick_window_peer
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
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
    return app.exec();
}
