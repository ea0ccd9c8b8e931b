#pragma once

#include <QObject>

class QSocketNotifier;

namespace nimbrel {

// Turns SIGTERM, SIGINT and SIGHUP into a quit of the event loop, so the application's
// normal shut-down runs (and saves) when the session ends or the user presses Ctrl+C.
// The handler only writes one byte to a pipe; everything else happens on the main thread.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace nimbrel
