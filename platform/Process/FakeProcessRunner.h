#pragma once

#include "platform/Process/ProcessRunner.h"

#include <QMutex>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace nimbrel {

// A ProcessRunner for tests: starts nothing, answers from a script and records every call.
//
// Results are scripted per full argv (program followed by arguments), or per program for any
// arguments; an exact argv wins. Several results for one key are handed out in order and
// the last one repeats. A handler, when set, is asked first and may compute a result from
// the request (for example from its standard input). Anything unscripted gets
// FailedToStart, as a missing tool would.
//
// Asynchronous results arrive like the real runner's: later, on the calling thread, through
// its event loop. With holdResults(true) they wait until releaseResults(), so a test can
// look at its subject while a tool is still "running". Thread-safe, for code that calls
// runSync from a worker.
class FakeProcessRunner final : public ProcessRunner {
public:
    using Handler = std::function<std::optional<ProcessResult>(const ProcessRequest&)>;

    FakeProcessRunner() = default;
    ~FakeProcessRunner() override = default;

    void script(const QStringList& argv, ProcessResult result);
    void scriptProgram(const QString& program, ProcessResult result);
    void setHandler(Handler handler);

    void holdResults(bool hold);
    // Delivers every held result in call order. Returns how many were delivered.
    int releaseResults();
    int heldCount() const;

    struct Call {
        ProcessRequest request;
        bool synchronous = false;
        QStringList argv() const { return QStringList{request.program} + request.arguments; }
    };
    std::vector<Call> calls() const;
    // Just the argv of each call, in order.
    std::vector<QStringList> argvs() const;
    void clearCalls();

    ProcessResult runSync(const ProcessRequest& request) override;

protected:
    void start(ProcessRequest request, QObject* context, Callback callback) override;

private:
    ProcessResult answer(const ProcessRequest& request, bool synchronous);
    static ProcessResult take(std::deque<ProcessResult>& queue);

    mutable QMutex m_mutex;
    std::map<QStringList, std::deque<ProcessResult>> m_byArgv;
    std::map<QString, std::deque<ProcessResult>> m_byProgram;
    Handler m_handler;
    std::vector<Call> m_calls;
    bool m_hold = false;
    std::vector<std::function<void()>> m_held;
};

} // namespace nimbrel
