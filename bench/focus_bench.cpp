// Focus mode's costs. The ambient mixer: CPU per second of audio with every layer on, and
// with every layer silent (it should be next to nothing). The open focus room under the
// current display (run it under Xvfb: software rendering) with the timer counting and the
// sounds rendering at real time as an audio thread would pull them, no video: the share of
// one core.
#include "app/Focus/FocusModeWindowController.h"
#include "app/Focus/FocusSoundMixer.h"
#include "app/Focus/FocusTasksStore.h"
#include "app/Focus/FocusTimer.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

Q_IMPORT_QML_PLUGIN(NimbrelFocusPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicVisualsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)

namespace {

using namespace nimbrel;

double cpuSeconds(clockid_t id = CLOCK_PROCESS_CPUTIME_ID) {
    timespec ts{};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

class NoOutput final : public AmbientOutput {
public:
    bool start(AmbientSource&, QString*) override { return true; }
    void pause() override {}
};

// Milliseconds of CPU to render one second of the mix.
double mixerCost(FocusSoundMixer& mixer) {
    std::vector<float> buffer(512 * 2);
    constexpr int seconds = 20;
    const double before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < seconds * AmbientOutput::kSampleRate / 512; ++i)
        mixer.renderInterleaved(buffer.data(), 512, 2);
    return 1000 * (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before) / seconds;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    MemoryUserDefaults defaults;

    FocusSoundMixer silent(defaults, std::make_unique<NoOutput>());
    std::printf("Focus mixer, all silent: %.3f ms CPU per second of audio\n", mixerCost(silent));
    FocusSoundMixer mixer(defaults, std::make_unique<NoOutput>());
    for (const auto& layer : mixer.layers())
        mixer.setVolume(layer.id, 0.8);
    const double cost = mixerCost(mixer);
    std::printf("Focus mixer, six layers on: %.3f ms CPU per second of audio (%.2f%% of a core)\n",
                cost, cost / 10);

    // The room: its own timer and task list; the audio pulled at real time in 10 ms blocks.
    FocusTimer timer(Scheduler::main());
    FocusTasksStore tasks(defaults);
    tasks.add(QStringLiteral("Outline"));
    QQmlEngine engine;
    registerQmlModules(engine);
    FocusModeWindowController room({engine,
                                    Clock::system(),
                                    Scheduler::main(),
                                    [&] {
                                        return QVariantMap{
                                            {"timer", QVariant::fromValue<QObject*>(&timer)},
                                            {"mixer", QVariant::fromValue<QObject*>(&mixer)},
                                            {"tasks", QVariant::fromValue<QObject*>(&tasks)}};
                                    },
                                    {}});
    room.show();
    if (!room.isOpen()) {
        std::printf("Focus room: could not open\n");
        return 1;
    }
    timer.start();
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> block(441 * 2);
        auto next = std::chrono::steady_clock::now();
        while (!stop.load()) {
            mixer.renderInterleaved(block.data(), 441, 2);
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
    });
    {
        // Settle first: the first frames build the scene graph.
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
    }
    const double before = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double share = 100 * (cpuSeconds() - before) / seconds;
    stop = true;
    audio.join();
    std::printf("Focus room open, timer counting, six sounds, no video: %.1f%% of a core "
                "(target under 10%%)\n",
                share);
    room.close();
    return 0;
}
