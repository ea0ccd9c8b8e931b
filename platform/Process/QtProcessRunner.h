#pragma once

#include "platform/Process/ProcessRunner.h"

#include <QThreadPool>

#include <atomic>
#include <memory>

namespace nimbrel {

// ProcessRunner on QProcess. Each asynchronous run occupies one thread of the runner's own
// pool while the program runs. Destroying the runner stops every program still running and
// drops their callbacks, so an owner going away never waits for a slow tool.
class QtProcessRunner final : public ProcessRunner {
public:
    explicit QtProcessRunner(int maxConcurrentRuns = 4);
    ~QtProcessRunner() override;

    ProcessResult runSync(const ProcessRequest& request) override;

protected:
    void start(ProcessRequest request, QObject* context, Callback callback) override;

private:
    std::shared_ptr<std::atomic<bool>> m_stopping = std::make_shared<std::atomic<bool>>(false);
    QThreadPool m_pool;
};

} // namespace nimbrel
