#pragma once

#include <QObject>

#include <chrono>

class QSocketNotifier;

namespace nimbrel {

// Turns SIGTERM, SIGINT and SIGHUP into a quit of the event loop, so the application's
// normal shut-down runs (and saves) when the session ends or the user presses Ctrl+C.
// The handler only writes one byte to a pipe; everything else happens on the main thread.
//
// A main loop that is stuck never reads that byte, so there is a last resort that needs
// no main loop: when the process still runs `grace` after the first of these signals
// (the clean quit, its saves and its destructors included), or when SIGTERM or SIGINT
// comes again meanwhile, it writes one line to standard error and ends at once with
// status 128 + the signal's number. A second SIGHUP does not count: the session manager
// sends one right behind its SIGTERM. The settings are saved shortly after each change,
// so ending this way loses nothing the user did.
//
// The handlers, the pipe and the watchdog thread are the process's: they stay after the
// object goes, so the last resort also covers the destructors that run after it.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGracePeriod{5000};

    explicit TerminationSignals(QObject* parent = nullptr,
                                std::chrono::milliseconds grace = kGracePeriod);
    ~TerminationSignals() override;

    // How many of the three signals this process has received.
    static int received();

signals:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace nimbrel
