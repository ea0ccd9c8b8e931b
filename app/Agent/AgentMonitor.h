#pragma once

#include "app/Agent/AgentModels.h"
#include "app/Agent/EventSocketServer.h"
#include "app/Agent/SessionStore.h"
#include "app/Agent/TranscriptSource.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QThreadPool>

#include <memory>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nimbrel {

class FolderWatcher;

// The application side of the coding-agent monitor: drains the queue folder at start and
// whenever a hook drops an event there while it runs, listens on the socket, keeps the session
// store, reads transcripts in the background for titles, questions and token counts, prunes every
// 10 s and calls the alert handler when a session starts waiting or finishes. Main thread only;
// background results come back to it and are dropped once the monitor is gone.
class AgentMonitor final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY sessionsChanged)
    Q_PROPERTY(bool hasActive READ hasActive NOTIFY sessionsChanged)
public:
    struct Config {
        std::string homeDir; // for inferred transcript paths
        std::string baseDir; // created 0700 at start
        std::string socketPath;
        std::string queueDir;
        // The folders of AgentPaths under the current home folder.
        static Config fromHome();
        // The same folders under `homeDir`.
        static Config inHome(const std::string& homeDir);
    };
    using AlertHandler = std::function<void(const AgentSession&, AgentState)>;

    // `queueWatcher` reports files arriving in the queue folder; without one the monitor
    // watches it with inotify itself.
    AgentMonitor(Config config, Clock& clock, Scheduler& scheduler, TranscriptSource& transcripts,
                 FolderWatcher* queueWatcher = nullptr, QObject* parent = nullptr);
    ~AgentMonitor() override;

    // Only the first call has an effect.
    void start();
    // Called with a snapshot of the session and waiting or done.
    void setOnAlert(AlertHandler handler) { m_onAlert = std::move(handler); }

    // The store's display order as of the last publication.
    const std::vector<AgentSession>& sessions() const { return m_sessions; }
    std::vector<AgentSession> activeSessions() const;
    int workingCount() const { return count(AgentState::working); }
    int waitingCount() const { return count(AgentState::waiting); }
    int doneCount() const { return count(AgentState::done); }
    // Working, waiting or done; registered and idle sessions alone do not count.
    bool hasActive() const;
    // Why the socket is closed, when its start failed.
    std::optional<EventSocketServer::Error> socketError() const { return m_socketError; }
    // Why the channel folder is not used (another user owns it or can write to it); the
    // monitor then neither reads the queue nor listens.
    const std::optional<std::string>& folderProblem() const { return m_folderProblem; }

    static constexpr std::chrono::milliseconds kPruneInterval{10000};
    // More sessions than anyone runs at once; a flood beyond it pushes out idle ones first.
    static constexpr std::size_t kMaxSessions = 256;

signals:
    // Every publication, changed or not.
    void sessionsChanged();

private:
    void ingest(const AgentEvent& event);
    // Events a hook queued while the monitor runs: handed over as if the socket had brought
    // them, oldest file first, each file once (it is removed once read).
    void drainSoon();
    void drainWhileRunning();
    void prune();
    // A prune every kPruneInterval while there are sessions, none without.
    void updatePruning();
    void publish();
    void resolveTitle(const AgentSession& session, const AgentEvent& event);
    void refineDoneIfQuestion(const AgentEvent& event, const AgentSession& session);
    void notifyTransition(std::optional<AgentState> from, AgentState to,
                          const AgentSession& session);
    // Token counts: of one session after its event, of every active one on a tick. Requests
    // collect while a count runs; one count at a time reads what they asked for.
    void refreshTokens(const std::string& id);
    void refreshAllTokens();
    void startTokenCount();
    std::optional<std::string> transcriptPathFor(const AgentEvent& event,
                                                 const std::string& sessionId) const;
    void alert(const AgentSession& session, AgentState state);
    EpochSeconds now() const;
    int count(AgentState state) const;

    const Config m_config;
    Clock& m_clock;
    Scheduler& m_scheduler;
    TranscriptSource& m_transcripts;
    SessionStore m_store{{30, 600, 300, 90}, kMaxSessions};
    EventSocketServer m_server;
    std::vector<AgentSession> m_sessions;
    AlertHandler m_onAlert;
    std::unique_ptr<FolderWatcher> m_ownedWatcher;
    FolderWatcher* m_queueWatcher;
    ScopedTask m_drainTask;
    ScopedTask m_pruneTask;
    bool m_pruning = false;
    bool m_started = false;
    std::optional<EventSocketServer::Error> m_socketError;
    std::optional<std::string> m_folderProblem;
    std::set<std::string> m_tokensDue;
    bool m_tokenCountRunning = false;
    // Title reads and question checks; and token counting, one refresh after another. Owned
    // here so the destructor can wait for them before anything they use goes away.
    QThreadPool m_workPool;
    QThreadPool m_tokenPool;
};

} // namespace nimbrel
