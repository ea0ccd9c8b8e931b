// CPU of the quick controls' corner dial as the open island shows it, under the current
// display (run it under Xvfb: software rendering), in three phases: idle (collapsed, the
// pointer elsewhere), while it is opened and dragged round and round (a pointer sample every
// 16 ms, the level moving with it), and idle again once let go and collapsed, where nothing
// moves and the cost should come back to nil. Prints the share of one core for each.
#include "app/Settings/Settings.h"
#include "app/SystemControls/QuickControls/CornerDialController.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "platform/AudioControl/FakeAudioControl.h"
#include "bench/CpuShare.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/Application/IslandQmlPlugins.h"

using nimbrel::bench::measure;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 6;
    // Settings of its own in memory, and a stand-in output: the bench changes nothing real.
    nimbrel::MemoryUserDefaults defaults;
    nimbrel::SettingsEnvironment env = nimbrel::SettingsEnvironment::system();
    env.defaults = &defaults;
    nimbrel::Settings settings(nimbrel::Settings::Template{}, env);
    nimbrel::FakeAudioControl audio;
    nimbrel::SystemControlsCenter centre{nimbrel::SystemControlsCenter::Deps{
        audio, nimbrel::Clock::system(), nimbrel::Scheduler::main(), nullptr, nullptr, nullptr,
        [] { return QString(); }, [](const QString&) { return false; }, nullptr}};
    centre.configure(settings);
    audio.deliver();

    QQmlEngine engine;
    nimbrel::registerQmlModules(engine);
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/QuickControls/CornerArcSlider.qml")));
    auto* dial = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings)},
         {QStringLiteral("center"), QVariant::fromValue<QObject*>(&centre)}}));
    if (!dial) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(160, 150);
    window.setColor(Qt::black);
    dial->setParentItem(window.contentItem());
    window.show();
    auto* controller = dial->property("controller").value<nimbrel::CornerDialController*>();
    if (!controller) {
        std::fprintf(stderr, "corner dial: no controller\n");
        return 1;
    }
    measure(1); // first frames, fonts, shaders

    std::printf("corner dial: collapsed, idle: CPU %.1f %% of one core\n", measure(seconds / 2));

    // Round and round the dial's centre (60, 60 in its control area), one turn in 3 s,
    // back and forth so the level keeps moving inside its range.
    controller->openDial();
    const double drag = measure(seconds, [&](double t) {
        const double a = 0.9 * std::sin(2 * M_PI * t / 3.0);
        controller->dragChanged(QPointF(60 + 40 * std::cos(a), 60 - 40 * std::sin(a)));
        audio.deliver();
    });
    std::printf("corner dial: open, dragged: CPU %.1f %% of one core (level %.2f)\n", drag,
                centre.volume());

    controller->dragEnded();
    controller->hoverExited();
    measure(1); // the collapse and its fade
    std::printf("corner dial: let go, collapsed, idle: CPU %.1f %% of one core (%s)\n",
                measure(seconds / 2), controller->open() ? "still open" : "collapsed");
    return 0;
}
