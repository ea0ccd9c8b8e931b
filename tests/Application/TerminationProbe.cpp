// A small program with the application's termination handling, for its test: it prints
// "ready" once the handling is in place, then, by its first argument,
//   idle    runs its event loop until a signal quits it, then prints "clean quit";
//   busy    keeps its main loop busy for ever, printing "signals N" as signals arrive;
//   stuck   runs its event loop, but once a signal has quit it, never finishes quitting.
// A second argument sets the grace period in milliseconds (the application's otherwise).
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void spin() {
    int seen = 0;
    for (;;) {
        if (const int now = nimbrel::TerminationSignals::received(); now != seen) {
            seen = now;
            std::printf("signals %d\n", seen);
            std::fflush(stdout);
        }
        ::usleep(1000);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "idle";
    const std::chrono::milliseconds grace = argc > 2
                                                ? std::chrono::milliseconds(std::atoll(argv[2]))
                                                : nimbrel::TerminationSignals::kGracePeriod;
    nimbrel::TerminationSignals termination(nullptr, grace);
    QObject::connect(&termination, &nimbrel::TerminationSignals::terminationRequested, &app,
                     [] { QCoreApplication::quit(); });
    if (std::strcmp(mode, "busy") == 0)
        QTimer::singleShot(0, [] { spin(); });
    say("ready");
    const int status = QCoreApplication::exec();
    if (std::strcmp(mode, "stuck") == 0) {
        say("quitting");
        spin();
    }
    say("clean quit");
    return status;
}
