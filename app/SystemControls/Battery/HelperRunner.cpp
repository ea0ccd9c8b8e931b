/*
 * Works through a queue of helper jobs, one at a time. probe() and run() queue a job, next()
 * starts the front one when none is running, and finish() frees the slot, reports the result and
 * calls next() again. A command goes straight to the helper when m_ready is set; otherwise it
 * first goes through an installation, if its job allows one, and a version check. The answers of
 * these processes set m_ready, from which m_usable is worked out again. runBeforeExit() stands
 * outside the queue and blocks its caller.
 */
#include "app/SystemControls/Battery/HelperRunner.h"

#include "app/Localization/L10n.h"
#include "app/SystemControls/SystemControlsLog.h"

#include <QMetaObject>

namespace nimbrel {

namespace {

const QString kHelperFailKey = QStringLiteral("statusbar.batteryHelperFail");

// A tool's complaint for a log line: one line, and not a whole page of it.
QString logText(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes.left(512)).simplified();
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// An exit code is logged only for a process that exited; for another outcome the name of its
// status stands in.
QString statusText(const ProcessResult& result) {
    return result.status == ProcessResult::Status::Exited
               ? QString::number(result.exitCode)
               : QString::fromLatin1(statusName(result.status));
}

bool answersVersion(const ProcessResult& result) {
    return result.succeeded() && result.standardOutput.startsWith(helper::kVersionAnswer);
}

} // namespace

QString describeArguments(const QStringList& arguments) {
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted.append(QLatin1Char('"') + argument + QLatin1Char('"'));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

HelperRunner::HelperRunner(Deps deps, QObject* parent) : QObject(parent), m_deps(std::move(deps)) {
    m_usable = computeUsable();
}

HelperRunner::~HelperRunner() = default;

bool HelperRunner::computeUsable() const {
    if (!m_deps.executable(m_deps.paths.sudo))
        return false;
    // A helper that already answers stays usable even when the files for installing it are gone.
    return m_ready || canInstall();
}

bool HelperRunner::canInstall() const {
    return m_deps.executable(m_deps.paths.pkexec) && m_deps.trusted(m_deps.paths.installer) &&
           m_deps.trusted(m_deps.paths.helperSource) && helper::isValidUserName(m_deps.userName());
}

void HelperRunner::probe() {
    enqueue(Job{Job::Kind::probe, {QStringLiteral("version")}, Install::never, {}});
}

void HelperRunner::run(const QStringList& arguments, Install install, Completion done) {
    // Cleared when the request is made, so the old message goes even if this job has to wait
    // behind others.
    setLastError({});
    enqueue(Job{Job::Kind::command, arguments, install, std::move(done)});
}

// Skips the queue, so it does not wait for a job already running; a failure is logged and changes
// neither m_ready nor the last error.
void HelperRunner::runBeforeExit(const QStringList& arguments, std::chrono::milliseconds bound) {
    if (!m_ready)
        return;
    ProcessRequest request = helper::command(m_deps.paths, arguments);
    request.timeout = bound;
    const ProcessResult result = m_deps.runner.runSync(request);
    if (!result.succeeded())
        qCWarning(lcSystemControls).noquote()
            << "⚠️ nbsmc" << describeArguments(arguments) << "lỗi" << statusText(result) << ":"
            << logText(result.standardError);
}

void HelperRunner::enqueue(Job job) {
    m_jobs.push_back(std::move(job));
    next();
}

void HelperRunner::next() {
    if (m_running)
        return;
    // Busy ends only with an empty queue, so it does not flicker between two jobs in a row.
    if (m_jobs.empty()) {
        setBusy(false);
        return;
    }
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // Held until finish(), through all the steps of an installation, so jobs queued meanwhile wait
    // their turn.
    m_running = true;
    setBusy(true);

    if (job.kind == Job::Kind::probe) {
        // Built before the job moves into the answer's handler.
        ProcessRequest request = helper::command(m_deps.paths, job.arguments);
        m_deps.runner.run(std::move(request), this,
                          [this, job = std::move(job)](const ProcessResult& result) mutable {
                              // A failed probe makes the helper not ready but sets no error text,
                              // as no command of the user's has failed.
                              setReady(answersVersion(result));
                              finish(job, m_ready);
                          });
        return;
    }
    if (m_ready)
        return startCommand(std::move(job));
    if (job.install == Install::allowed)
        return startInstall(std::move(job));
    // Not ready and not to be installed now: nothing runs, and the answer comes later as
    // any other would.
    QMetaObject::invokeMethod(
        this, [this, job = std::move(job)]() mutable { finish(job, false); }, Qt::QueuedConnection);
}

void HelperRunner::startCommand(Job job) {
    // Built before the job moves into the answer's handler.
    ProcessRequest request = helper::command(m_deps.paths, job.arguments);
    m_deps.runner.run(std::move(request), this,
                      [this, job = std::move(job)](const ProcessResult& result) mutable {
                          const bool ok = result.succeeded();
                          if (!ok) {
                              // sudo -n fails the same way when the rule is gone: the next command
                              // the user asks for installs again.
                              setReady(false);
                              setLastError(L(kHelperFailKey));
                              qCWarning(lcSystemControls).noquote()
                                  << "⚠️ nbsmc" << describeArguments(job.arguments) << "lỗi"
                                  << statusText(result) << ":" << logText(result.standardError);
                          }
                          finish(job, ok);
                      });
}

void HelperRunner::startInstall(Job job) {
    // Checked anew, since the files may have changed after m_usable was last worked out.
    const std::optional<ProcessRequest> request =
        canInstall() ? helper::install(m_deps.paths, m_deps.userName()) : std::nullopt;
    if (!request) {
        setLastError(L(kHelperFailKey));
        qCWarning(lcSystemControls).noquote()
            << "⚠️ Không thấy helper nbsmc để cài:" << m_deps.paths.installer;
        endInstall(job);
        return;
    }
    qCInfo(lcSystemControls, "BatteryCenter: asking the administrator to install nbsmc");
    m_deps.runner.run(
        *request, this, [this, job = std::move(job)](const ProcessResult& result) mutable {
            // The installer must both succeed and print its confirmation; either one missing
            // counts as a failure.
            if (!result.succeeded() || !result.standardOutput.contains(helper::kInstallOk)) {
                setReady(false);
                // A dismissed password dialog is the user's choice, not an error to show.
                const bool dismissed = result.status == ProcessResult::Status::Exited &&
                                       result.exitCode == helper::kPkexecDismissed;
                if (!dismissed)
                    setLastError(L(kHelperFailKey));
                qCWarning(lcSystemControls).noquote()
                    << "⚠️ Cài helper nbsmc thất bại (status" << statusText(result)
                    << "):" << logText(result.standardError);
                endInstall(job);
                return;
            }
            // The helper has to answer through sudo before the waiting command runs; the
            // installer's own success is not enough to set m_ready.
            m_deps.runner.run(helper::command(m_deps.paths, {QStringLiteral("version")}), this,
                              [this, job = std::move(job)](const ProcessResult& version) mutable {
                                  setReady(answersVersion(version));
                                  if (!m_ready) {
                                      setLastError(L(kHelperFailKey));
                                      endInstall(job);
                                      return;
                                  }
                                  qCInfo(lcSystemControls, "BatteryCenter: nbsmc installed");
                                  // Started directly rather than queued again, so the command
                                  // keeps the slot it holds and runs before the jobs behind it.
                                  startCommand(std::move(job));
                              });
        });
}

// Only the jobs queued at this moment lose their permission; a command requested later, even from
// the completion that finish() calls, may prompt again.
void HelperRunner::endInstall(Job& job) {
    // Everything that waited behind this installation would ask again at once: one prompt
    // per user action, so they go on without installing.
    for (Job& waiting : m_jobs)
        waiting.install = Install::never;
    finish(job, false);
}

void HelperRunner::finish(Job& job, bool ok) {
    // Freed before the completion runs, so a run() called from it can start the next job at once;
    // the next() below then finds m_running set and returns.
    m_running = false;
    Completion done = std::move(job.done);
    if (done)
        done(ok);
    next();
}

void HelperRunner::setReady(bool ready) {
    if (m_ready != ready) {
        m_ready = ready;
        emit readyChanged();
    }
    // Worked out even when `ready` stayed the same, as the files behind computeUsable() can come
    // and go. With sudo and the installer's files in place, usable stays true while ready falls to
    // false.
    const bool usable = computeUsable();
    if (m_usable != usable) {
        m_usable = usable;
        emit usableChanged();
    }
}

void HelperRunner::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void HelperRunner::setLastError(const QString& text) {
    if (m_lastError == text)
        return;
    m_lastError = text;
    emit lastErrorChanged();
}

} // namespace nimbrel
