/*
 * Answers process requests from prepared results instead of starting programs, and records each
 * request. runSync() and start() share answer(), which tries the handler, then results scripted
 * for the exact argv, then those for the program, and otherwise reports FailedToStart. start()
 * settles its result at once but delivers it through the event loop, or keeps it until
 * releaseResults() while holding is on. One mutex guards the shared state; the handler and
 * deliveries run outside it.
 */
#include "platform/Process/FakeProcessRunner.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>

namespace nimbrel {

void FakeProcessRunner::script(const QStringList& argv, ProcessResult result) {
    const QMutexLocker lock(&m_mutex);
    m_byArgv[argv].push_back(std::move(result));
}

void FakeProcessRunner::scriptProgram(const QString& program, ProcessResult result) {
    const QMutexLocker lock(&m_mutex);
    m_byProgram[program].push_back(std::move(result));
}

void FakeProcessRunner::setHandler(Handler handler) {
    const QMutexLocker lock(&m_mutex);
    m_handler = std::move(handler);
}

void FakeProcessRunner::holdResults(bool hold) {
    const QMutexLocker lock(&m_mutex);
    // Turning holding off affects later starts; results already held still wait for
    // releaseResults().
    m_hold = hold;
}

int FakeProcessRunner::releaseResults() {
    std::vector<std::function<void()>> held;
    {
        const QMutexLocker lock(&m_mutex);
        // Taking the whole list first means that anything held during the deliveries waits for the
        // next release.
        held.swap(m_held);
    }
    // Outside the lock: a callback may well start the next run.
    for (auto& deliver : held)
        deliver();
    // Counts the deliveries made, including those whose receiver is gone. The callbacks themselves
    // run later, from the event loop.
    return static_cast<int>(held.size());
}

int FakeProcessRunner::heldCount() const {
    const QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_held.size());
}

std::vector<FakeProcessRunner::Call> FakeProcessRunner::calls() const {
    const QMutexLocker lock(&m_mutex);
    return m_calls;
}

std::vector<QStringList> FakeProcessRunner::argvs() const {
    const QMutexLocker lock(&m_mutex);
    std::vector<QStringList> out;
    out.reserve(m_calls.size());
    for (const auto& call : m_calls)
        out.push_back(call.argv());
    return out;
}

void FakeProcessRunner::clearCalls() {
    const QMutexLocker lock(&m_mutex);
    m_calls.clear();
}

// The caller holds m_mutex and passes a queue that is not empty. The last result stays and
// repeats: scripting A and B gives A, B, B and so on.
ProcessResult FakeProcessRunner::take(std::deque<ProcessResult>& queue) {
    if (queue.size() > 1) {
        ProcessResult next = std::move(queue.front());
        queue.pop_front();
        return next;
    }
    return queue.front();
}

ProcessResult FakeProcessRunner::answer(const ProcessRequest& request, bool synchronous) {
    Handler handler;
    {
        const QMutexLocker lock(&m_mutex);
        // Recorded before the handler runs, so a handler that looks at calls() finds the current
        // request there.
        m_calls.push_back({request, synchronous});
        handler = m_handler;
    }
    // The handler runs unlocked so that it may script or inspect this runner.
    if (handler) {
        // A handler that returns none leaves the request to the scripted results.
        if (auto result = handler(request))
            return *result;
    }
    const QMutexLocker lock(&m_mutex);
    const QStringList argv = QStringList{request.program} + request.arguments;
    if (auto it = m_byArgv.find(argv); it != m_byArgv.end() && !it->second.empty())
        return take(it->second);
    if (auto it = m_byProgram.find(request.program); it != m_byProgram.end() && !it->second.empty())
        return take(it->second);
    return ProcessResult::failed(ProcessResult::Status::FailedToStart);
}

ProcessResult FakeProcessRunner::runSync(const ProcessRequest& request) {
    return answer(request, true);
}

void FakeProcessRunner::start(ProcessRequest request, QObject* context, Callback callback) {
    // Scripted results are used up in the order of the start() calls, whatever the order of
    // delivery.
    const ProcessResult result = answer(request, false);
    // A receiver on the calling thread carries the callback there through the event loop.
    // Parented to `context`, it takes the callback with it when `context` goes away.
    auto* receiver = new QObject(context);
    // The receiver may be destroyed with `context` while the result is held; delivery then does
    // nothing.
    QPointer<QObject> guard(receiver);
    auto deliver = [guard, result, callback = std::move(callback)] {
        if (!guard)
            return;
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, result, callback] {
                guard->deleteLater();
                if (callback)
                    callback(result);
            },
            Qt::QueuedConnection);
    };
    bool hold = false;
    {
        // The lock covers just the decision and the push.
        const QMutexLocker lock(&m_mutex);
        hold = m_hold;
        if (hold)
            m_held.push_back(std::move(deliver));
    }
    if (!hold)
        deliver();
}

} // namespace nimbrel
