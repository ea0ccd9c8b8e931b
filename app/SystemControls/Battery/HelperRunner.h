#pragma once

#include "platform/PrivilegedInstaller/PrivilegedHelper.h"
#include "platform/Process/ProcessRunner.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace nimbrel {

// Runs the root helper for the battery centre: probes whether it answers through `sudo -n`,
// runs its commands one at a time, and installs it (one administrator prompt through pkexec)
// when a command made by the user needs it. Main thread only.
class HelperRunner final : public QObject {
    Q_OBJECT
public:
    // Whether a command may install a missing helper first. Only what the user just did may
    // bring up the administrator's prompt; the timer and wake-ups never do.
    enum class Install { allowed, never };
    using Completion = std::function<void(bool ok)>;

    struct Deps {
        ProcessRunner& runner;
        HelperPaths paths;
        // The login name the sudoers rule is written for.
        std::function<QString()> userName = helper::currentUserName;
        // Whether a shipped file may be run or copied as root.
        std::function<bool(const QString&)> trusted = helper::isRootOwnedFile;
        std::function<bool(const QString&)> executable = helper::isExecutable;
    };

    explicit HelperRunner(Deps deps, QObject* parent = nullptr);
    ~HelperRunner() override;

    // The helper answered `version` through sudo -n, and no command has failed since.
    bool ready() const { return m_ready; }
    // A probe, command or installation is running.
    bool busy() const { return m_busy; }
    // The localised text of the last failure; cleared when the next command starts.
    QString lastError() const { return m_lastError; }

    // Whether the helper can be used at all: sudo is there, and the helper either answers or
    // can be installed (pkexec and the administrator's shipped, root-owned files are there).
    bool usable() const { return m_usable; }

    // Asks the helper for its version once; `ready` follows the answer.
    void probe();

    // Runs the helper with `arguments`. When it is not ready and `install` allows it, installs
    // it first (once for every command waiting at that moment). `done` gets whether the
    // helper exited with 0; it runs on the main thread, later, unless the runner is gone.
    void run(const QStringList& arguments, Install install, Completion done);

    // Runs the helper with `arguments` and waits at most `bound` for it, for the last moments
    // of the process, when no answer could be handled any more. Nothing when not ready.
    void runBeforeExit(const QStringList& arguments, std::chrono::milliseconds bound);

signals:
    void readyChanged();
    void busyChanged();
    void lastErrorChanged();
    void usableChanged();

private:
    struct Job {
        enum class Kind { probe, command } kind = Kind::command;
        QStringList arguments;
        Install install = Install::never;
        Completion done;
    };

    void enqueue(Job job);
    void next();
    void startCommand(Job job);
    void startInstall(Job job);
    void endInstall(Job& job);
    void finish(Job& job, bool ok);
    bool computeUsable() const;
    bool canInstall() const;
    void setReady(bool ready);
    void setBusy(bool busy);
    void setLastError(const QString& text);

    Deps m_deps;
    std::deque<Job> m_jobs;
    bool m_running = false;
    bool m_ready = false;
    bool m_busy = false;
    bool m_usable = false;
    QString m_lastError;
};

// `["charge-inhibit", "1"]`: an argument list as log lines show it.
QString describeArguments(const QStringList& arguments);

} // namespace nimbrel
