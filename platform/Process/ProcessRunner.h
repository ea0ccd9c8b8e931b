#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

namespace nimbrel {

// One run of a helper program. The program is started directly with these arguments (never
// through a shell), so no argument is ever interpreted as shell syntax.
struct ProcessRequest {
    // Absolute path to an executable file; anything else is refused before starting.
    QString program;
    QStringList arguments;
    // Written to the program's standard input, which is then closed. Without it the
    // program reads end-of-file at once, so a tool that asks for input cannot hang.
    std::optional<QByteArray> standardInput;
    // Measured from the start; on expiry the program is terminated, then killed.
    std::chrono::milliseconds timeout{10000};
    // Cap for each of standard output and standard error.
    qint64 maxOutputBytes = 4 * 1024 * 1024;
    // Without it the program inherits our environment.
    std::optional<QProcessEnvironment> environment;
};

struct ProcessResult {
    enum class Status {
        Exited,         // ran to its end; exitCode is its exit status
        FailedToStart,  // refused (not an absolute path to an executable) or could not start
        TimedOut,       // stopped at the timeout; the output is what came before
        Crashed,        // ended by a signal
        OutputTooLarge, // stopped when a stream passed the cap; the output is cut at the cap
    };

    Status status = Status::FailedToStart;
    // The exit status for Exited, -1 otherwise.
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;

    bool succeeded() const { return status == Status::Exited && exitCode == 0; }

    static ProcessResult exited(int code, QByteArray out = {}, QByteArray err = {}) {
        return {Status::Exited, code, std::move(out), std::move(err)};
    }
    static ProcessResult failed(Status status, QByteArray out = {}, QByteArray err = {}) {
        return {status, -1, std::move(out), std::move(err)};
    }
};

// A short lower-case word for log lines and test messages ("exited", "timed out", …).
const char* statusName(ProcessResult::Status status);

// Runs helper programs. Production code takes this interface, tests substitute
// FakeProcessRunner.
class ProcessRunner {
public:
    using Callback = std::function<void(const ProcessResult&)>;

    virtual ~ProcessRunner() = default;

    // Runs the program off the calling thread. The callback comes later (never inside this
    // call) on the calling thread, which must run an event loop.
    void run(ProcessRequest request, Callback callback) {
        start(std::move(request), nullptr, std::move(callback));
    }
    // As above, but the callback comes on `context`'s thread and is dropped if `context` is
    // destroyed first, so it may safely use the object. Call this on `context`'s thread.
    void run(ProcessRequest request, QObject* context, Callback callback) {
        start(std::move(request), context, std::move(callback));
    }

    // Runs the program and blocks until it ends. Only for code already on a worker thread,
    // and for the shut-down path where the event loop no longer runs.
    virtual ProcessResult runSync(const ProcessRequest& request) = 0;

protected:
    virtual void start(ProcessRequest request, QObject* context, Callback callback) = 0;
};

} // namespace nimbrel
