// The peer of the weather island's CPU figures: a bare Qt Quick window of the island window's
// full size (1038 × 560) at the top centre of the screen, frameless and transparent, loaded
// through a QML engine as Nimbrel's windows are, drawing with the renderer and render loop
// Nimbrel picks (prepareIslandRenderer). Where the island hangs, a rounded rectangle of
// W × H points filled with the rain sky's backdrop, and over it Qt's own painted item, as it
// comes, drawing the same rain (the moving layer of a WMO 63 sky) FPS times a second.
//
// Usage: bench_sky_window_peer W H FPS
#include "app/Application/RendererChoice.h"
#include "app/Weather/Sky/ZorodidEda.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

class RainPeer : public QQuickPaintedItem {
public:
    explicit RainPeer(int fps) {
        setAntialiasing(true);
        m_timer.setInterval(1000 / std::clamp(fps, 1, 120));
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_t += m_timer.interval() / 1000.0;
            update();
        });
        m_timer.start();
    }
    void paint(QPainter* painter) override {
        nimbrel::WeatherSkyInputs in;
        in.code = 63;
        nimbrel::ZorodidEda::render(*painter, size(), m_t, in, nullptr, nimbrel::SkyPart::moving);
    }

private:
    QTimer m_timer;
    double m_t = 800000000;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    const double width = std::clamp(std::atof(argv[1]), 1.0, 1038.0);
    const double height = std::clamp(std::atof(argv[2]), 1.0, 560.0);
    const int fps = std::atoi(argv[3]);
    QGuiApplication app(argc, argv);
    nimbrel::prepareIslandRenderer(nullptr);
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty("skyWidth", width);
    engine.rootContext()->setContextProperty("skyHeight", height);
    engine.loadData(R"(import QtQuick
Window {
    x: (Screen.width - width) / 2
    y: 0
    width: 1038
    height: 560
    visible: true
    color: "transparent"
    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    title: "peer"
    Rectangle {
        objectName: "sky"
        anchors.horizontalCenter: parent.horizontalCenter
        width: skyWidth
        height: skyHeight
        radius: 22
        clip: true
        gradient: Gradient {
            GradientStop { position: 0; color: "#5b6b7d" }
            GradientStop { position: 1; color: "#8796a6" }
        }
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    auto* sky = window ? window->findChild<QQuickItem*>("sky") : nullptr;
    if (!sky)
        return 1;
    auto* drops = new RainPeer(fps);
    drops->setParentItem(sky);
    drops->setSize(sky->size());
    return app.exec();
}
