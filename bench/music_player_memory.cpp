// Peak memory of the music side (MPRIS reading, the now-playing record, artwork and its
// colour) while a player on the session bus plays: run it next to a player that sends huge
// texts and a huge artwork, and read the figures against a process that holds what it
// shows, not what it was sent. Lyrics are off, so nothing leaves the machine.
//
// Usage: bench_music_player_memory [seconds=30]
#include "app/Music/MusicController.h"
#include "app/Settings/Settings.h"
#include "platform/Http/HttpClient.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"
#include "tests/support/ProcStatus.h"

#include <QDBusConnection>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include <malloc.h>

int main(int argc, char** argv) {
    // The program's heap settings (limitHeapArenas): one heap for every thread, and large
    // blocks mapped on their own.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    nimbrel::MemoryUserDefaults defaults;
    nimbrel::SettingsEnvironment env = nimbrel::SettingsEnvironment::system();
    env.defaults = &defaults;
    nimbrel::Settings settings(nimbrel::Settings::Template{}, env);
    settings.setLyricsEnabled(false);
    nimbrel::HttpClient http;
    nimbrel::MusicController music(settings, nimbrel::Clock::system(), nimbrel::Scheduler::main(),
                                   http, QDBusConnection::sessionBus());
    music.start();

    int elapsed = 0;
    nimbrel::Scheduler::main().every(std::chrono::seconds(2), [&] {
        elapsed += 2;
        std::printf("t=%2ds title=%lld chars artwork=%dx%d VmRSS=%ld kB VmHWM=%ld kB\n", elapsed,
                    static_cast<long long>(music.title().size()), music.artwork().width(),
                    music.artwork().height(), nimbrel::test::statusKb("VmRSS"),
                    nimbrel::test::statusKb("VmHWM"));
        std::fflush(stdout);
        if (elapsed >= seconds)
            QCoreApplication::quit();
    });
    return QGuiApplication::exec();
}
