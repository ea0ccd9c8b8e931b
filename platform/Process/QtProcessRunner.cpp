#include "platform/Process/QtProcessRunner.h"

#include "platform/Time/Clock.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QProcess>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

Q_LOGGING_CATEGORY(lcProcess, "nimbrel.process")

namespace nimbrel {

using namespace std::chrono_literals;

const char* statusName(ProcessResult::Status status) {
    switch (status) {
    case ProcessResult::Status::Exited:
        return "exited";
    case ProcessResult::Status::FailedToStart:
        return "failed to start";
    case ProcessResult::Status::TimedOut:
        return "timed out";
    case ProcessResult::Status::Crashed:
        return "crashed";
    case ProcessResult::Status::OutputTooLarge:
        return "output too large";
    }
    return "unknown";
}

namespace {

// How long a program may take to leave after SIGTERM before it gets SIGKILL.
constexpr auto kTerminateGrace = 500ms;
// The longest single wait, so that a stopping runner is noticed promptly.
constexpr auto kWaitSlice = 50ms;

// Why `program` may not be started, or an empty string when it may.
QString refusalReason(const QString& program) {
    if (program.isEmpty())
        return QStringLiteral("no program given");
    const QFileInfo info(program);
    if (!info.isAbsolute())
        return QStringLiteral("not an absolute path");
    if (!info.exists())
        return QStringLiteral("no such file");
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (!info.isExecutable())
        return QStringLiteral("not executable");
    return {};
}

int toMs(SteadyTime t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t).count();
    return static_cast<int>(std::clamp<qint64>(ms, 0, INT32_MAX));
}

// Keeps at most `cap` bytes of one stream; remembers whether more came.
struct CappedBuffer {
    QByteArray data;
    qint64 cap = 0;
    bool overflowed = false;

    void append(const QByteArray& chunk) {
        const qint64 room = cap - data.size();
        if (chunk.size() > room) {
            overflowed = true;
            data.append(chunk.constData(), std::max<qint64>(room, 0));
        } else {
            data.append(chunk);
        }
    }
};

// The program and how many arguments it had: the argument values themselves may be
// passwords, tokens or paths the user would rather keep out of logs.
QString describe(const ProcessRequest& request) {
    return QStringLiteral("%1 (%2 arguments)").arg(request.program).arg(request.arguments.size());
}

// Runs one program to its end on the current thread, which needs no event loop: QProcess's
// waitFor* calls read the pipes and emit the readyRead signals themselves.
ProcessResult execute(const ProcessRequest& request, const std::atomic<bool>* stopping) {
    if (const QString reason = refusalReason(request.program); !reason.isEmpty()) {
        qCWarning(lcProcess).noquote()
            << "⚠️ Process:" << describe(request) << "failed to start:" << reason;
        return ProcessResult::failed(ProcessResult::Status::FailedToStart);
    }

    const Clock& clock = Clock::system();
    const SteadyTime deadline = clock.steadyNow() + request.timeout;
    const auto remaining = [&] {
        return std::max(deadline - clock.steadyNow(), SteadyTime(0));
    };

    CappedBuffer out{{}, std::max<qint64>(request.maxOutputBytes, 0)};
    CappedBuffer err{{}, std::max<qint64>(request.maxOutputBytes, 0)};

    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (request.environment)
        process.setProcessEnvironment(*request.environment);
    if (!request.standardInput)
        process.setStandardInputFile(QProcess::nullDevice());
    // Draining on every chunk keeps memory at the cap even when a program floods a stream.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        out.append(process.readAllStandardOutput());
        if (out.overflowed)
            process.kill();
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
        err.append(process.readAllStandardError());
        if (err.overflowed)
            process.kill();
    });

    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(std::max(toMs(remaining()), 1))) {
        qCWarning(lcProcess).noquote() << "⚠️ Process:" << describe(request)
                                       << "failed to start:" << process.errorString();
        return ProcessResult::failed(ProcessResult::Status::FailedToStart);
    }
    if (request.standardInput) {
        process.write(*request.standardInput);
        // Closes once the buffered input has been written.
        process.closeWriteChannel();
    }

    bool timedOut = false;
    bool stopped = false;
    while (process.state() != QProcess::NotRunning) {
        if (out.overflowed || err.overflowed)
            break;
        if (stopping && stopping->load()) {
            stopped = true;
            break;
        }
        const SteadyTime left = remaining();
        if (left <= SteadyTime(0)) {
            timedOut = true;
            break;
        }
        process.waitForFinished(std::max(toMs(std::min<SteadyTime>(left, kWaitSlice)), 1));
    }

    if (process.state() != QProcess::NotRunning) {
        if (timedOut || stopped) {
            process.terminate();
            process.waitForFinished(toMs(kTerminateGrace));
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(1000);
        }
    }
    out.append(process.readAllStandardOutput());
    err.append(process.readAllStandardError());

    using Status = ProcessResult::Status;
    if (out.overflowed || err.overflowed) {
        qCWarning(lcProcess).noquote()
            << "⚠️ Process:" << describe(request) << "stopped: output passed"
            << request.maxOutputBytes << "bytes";
        return ProcessResult::failed(Status::OutputTooLarge, out.data, err.data);
    }
    if (timedOut || stopped) {
        if (stopped) {
            qCInfo(lcProcess).noquote()
                << "Process:" << describe(request) << "stopped at shut-down";
        } else {
            qCWarning(lcProcess).noquote() << "⚠️ Process:" << describe(request)
                                           << "timed out after" << request.timeout.count() << "ms";
        }
        return ProcessResult::failed(Status::TimedOut, out.data, err.data);
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        qCWarning(lcProcess).noquote() << "⚠️ Process:" << describe(request) << "crashed";
        return ProcessResult::failed(Status::Crashed, out.data, err.data);
    }
    if (process.exitCode() != 0) {
        qCDebug(lcProcess).noquote()
            << "Process:" << describe(request) << "exited with" << process.exitCode();
    }
    return ProcessResult::exited(process.exitCode(), out.data, err.data);
}

} // namespace

QtProcessRunner::QtProcessRunner(int maxConcurrentRuns) {
    m_pool.setMaxThreadCount(std::max(maxConcurrentRuns, 1));
}

QtProcessRunner::~QtProcessRunner() {
    m_stopping->store(true);
    m_pool.waitForDone();
}

ProcessResult QtProcessRunner::runSync(const ProcessRequest& request) {
    return execute(request, nullptr);
}

void QtProcessRunner::start(ProcessRequest request, QObject* context, Callback callback) {
    // The watcher lives on the calling thread, so the callback runs there; as a child of
    // `context` it goes away with it, and QFutureWatcher detaches from the future safely.
    auto* watcher = new QFutureWatcher<ProcessResult>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, stopping = m_stopping, callback = std::move(callback)] {
                         watcher->deleteLater();
                         if (!stopping->load() && callback)
                             callback(watcher->result());
                     });
    watcher->setFuture(
        QtConcurrent::run(&m_pool, [request = std::move(request), stopping = m_stopping] {
            return execute(request, stopping.get());
        }));
}

} // namespace nimbrel
