/*
 * Feeds agent events from the queue folder and the socket into the session store and publishes the
 * result as a sorted snapshot. Live events from either source go through ingest, which applies
 * them, decides on alerts, publishes and asks for a token count; events found at start go straight
 * into the store. Transcripts are read on two thread pools, whose jobs work on copied values and
 * post their results back. The store, the snapshot and the flags are therefore touched on the main
 * thread alone and need no lock.
 */
#include "app/Agent/AgentMonitor.h"

#include "app/Agent/AgentFolder.h"
#include "app/Agent/EventSender.h"
#include "app/Agent/QuestionDetector.h"
#include "platform/FolderWatcher/InotifyFolderWatcher.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <sys/stat.h>
#include <unistd.h>

#include <map>

Q_LOGGING_CATEGORY(lcAgent, "nimbrel.agent")

namespace nimbrel {

AgentMonitor::Config AgentMonitor::Config::fromHome() {
    return {AgentPaths::homeDir(), AgentPaths::baseDir(), AgentPaths::socketPath(),
            AgentPaths::queueDir()};
}

AgentMonitor::Config AgentMonitor::Config::inHome(const std::string& homeDir) {
    const std::string base = homeDir + "/.nimbrel";
    return {homeDir, base, base + "/agents.sock", base + "/queue"};
}

// Members are initialised in the order the class declares them, so m_config must stay declared
// before m_server, which reads the socket path from it. The config argument has been moved from by
// then.
AgentMonitor::AgentMonitor(Config config, Clock& clock, Scheduler& scheduler,
                           TranscriptSource& transcripts, FolderWatcher* queueWatcher,
                           QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_clock(clock), m_scheduler(scheduler),
      m_transcripts(transcripts), m_server(m_config.socketPath), m_queueWatcher(queueWatcher) {
    if (!m_queueWatcher) {
        m_ownedWatcher = std::make_unique<InotifyFolderWatcher>();
        m_queueWatcher = m_ownedWatcher.get();
    }
    // Two workers here and one for tokens mean the transcript source can be called from three
    // threads at once. Token reads alone never overlap one another.
    m_workPool.setMaxThreadCount(2);
    m_tokenPool.setMaxThreadCount(1);
}

AgentMonitor::~AgentMonitor() {
    m_server.stop();
    // Background jobs post back to this object; once they are finished, anything they
    // posted is discarded with it.
    m_workPool.waitForDone();
    m_tokenPool.waitForDone();
}

EpochSeconds AgentMonitor::now() const {
    // Dividing by 1000.0 keeps the fraction: 1500 ms become 1.5 s.
    return static_cast<double>(m_clock.now().toMSecsSinceEpoch()) / 1000.0;
}

void AgentMonitor::start() {
    if (m_started)
        return;
    m_started = true;
    makePrivateDirs(m_config.baseDir);
    // Our folder made readable to others by hand is closed again. One that others can write
    // to, or that is not ours, is refused below: a queue file or a listener of theirs may
    // already be in it.
    struct stat st {};
    // Mode 0755 has bits in 077 but none in 022, so it becomes 0700; 0775 has the group write bit
    // and is left for the check below. lstat does not follow a symbolic link, so a link in the
    // folder's place is not a directory here and its target keeps its mode.
    if (::lstat(m_config.baseDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::getuid() && (st.st_mode & 077) != 0 && (st.st_mode & 022) == 0)
        ::chmod(m_config.baseDir.c_str(), 0700);
    if (std::string problem = agentChannelProblem(m_config.socketPath, m_config.queueDir);
        !problem.empty()) {
        qCWarning(lcAgent).noquote()
            << "⚠️ AgentMonitor: not using" << QString::fromStdString(problem)
            << "— coding-agent events are neither read nor received until the folder is the "
               "user's own and closed to others";
        m_folderProblem = std::move(problem);
        // Publishing lets listeners pick up folderProblem. m_started stays set, so another call to
        // start does not try again.
        publish();
        return;
    }
    // Watched before the drain below, so a file that comes meanwhile is not missed.
    connect(m_queueWatcher, &FolderWatcher::fileArrived, this, &AgentMonitor::drainSoon);
    connect(m_queueWatcher, &FolderWatcher::foldersChanged, this, &AgentMonitor::drainSoon);
    m_queueWatcher->setFolders({QString::fromStdString(m_config.queueDir)});
    // Queued events are applied at their own time and never alert: they are history.
    int drained = 0;
    EventSocketServer::drainQueue(m_config.queueDir, [this, &drained](const AgentEvent& event) {
        m_store.apply(event, event.timestamp);
        ++drained;
    });
    // The replayed events carry old timestamps, so the sessions are aged against the present
    // before anyone sees them.
    m_store.prune(now());
    publish();
    qCInfo(lcAgent).noquote() << "AgentMonitor: start, drained" << drained << "queued events";
    // Started after the drain, so history is in the store before live events. These are posted to
    // the event loop and cannot run until start has returned.
    const auto error = m_server.start([this](const AgentEvent& event) {
        // On the server's thread: one main-thread task per event, dropped if the monitor
        // is gone by then.
        QMetaObject::invokeMethod(
            this, [this, event] { ingest(event); }, Qt::QueuedConnection);
    });
    if (error) {
        // A failed socket does not end the start: the folder watcher is already connected, so
        // queued events still come in and pruning still begins.
        m_socketError = error;
        qCWarning(lcAgent).noquote() << "⚠️ AgentMonitor: không mở được socket:"
                                     << QString::fromStdString(error->describe());
    }
    // The publish above ran while this flag was off and scheduled nothing, hence the explicit
    // update.
    m_pruning = true;
    updatePruning();
}

void AgentMonitor::drainSoon() {
    // A burst of files is one drain.
    if (!m_drainTask.isPending())
        m_drainTask = ScopedTask(m_scheduler, m_scheduler.after(std::chrono::milliseconds(0),
                                                                [this] { drainWhileRunning(); }));
}

void AgentMonitor::drainWhileRunning() {
    // The folder is checked again: it may have been replaced since the start.
    if (!agentChannelProblem(m_config.socketPath, m_config.queueDir).empty())
        return;
    int drained = 0;
    // A hook queues only what it could not hand to the socket a moment ago: these are live
    // events, which count from now and may alert.
    EventSocketServer::drainQueue(m_config.queueDir, [this, &drained](const AgentEvent& event) {
        ingest(event);
        ++drained;
    });
    if (drained > 0)
        qCInfo(lcAgent).noquote() << "AgentMonitor: took" << drained
                                  << "event(s) queued while running";
}

// Runs on every publish. A pending task is left alone, so events at 3 s and 6 s do not push back
// the tick due at 10 s. prune itself gets here through publish, so the task may be cancelled from
// within its own callback.
void AgentMonitor::updatePruning() {
    // Sessions age and their counts move only while there are some: with none, nothing
    // needs a look.
    if (!m_pruning || m_sessions.empty())
        m_pruneTask.cancel();
    else if (!m_pruneTask.isPending())
        m_pruneTask =
            ScopedTask(m_scheduler, m_scheduler.every(kPruneInterval, [this] { prune(); }));
}

void AgentMonitor::ingest(const AgentEvent& event) {
    // The old state has to be read before apply changes it; notifyTransition needs both.
    std::optional<AgentState> previous;
    if (const auto existing = m_store.session(event.sessionId))
        previous = existing->state;
    const auto updated = m_store.apply(event, now());
    // Without a resulting session there is nothing to title, alert or count, but listeners are
    // still told.
    if (!updated) {
        publish();
        return;
    }
    qCDebug(lcAgent).noquote() << "AgentMonitor: event" << QString::fromStdString(event.eventName)
                               << "from" << QString::fromUtf8(rawValue(event.agentKind).data())
                               << "→" << QString::fromUtf8(rawValue(updated->state).data());
    resolveTitle(*updated, event);
    // Claude's Stop may end a turn with a question to the user, so its alert waits for a look at
    // the transcript. Other transitions are judged at once.
    if (event.agentKind == AgentKind::claude && event.eventName == "Stop" &&
        updated->state == AgentState::done)
        refineDoneIfQuestion(event, *updated);
    else
        notifyTransition(previous, updated->state, *updated);
    publish();
    refreshTokens(updated->id);
}

void AgentMonitor::prune() {
    m_store.prune(now());
    publish();
    refreshAllTokens();
}

// The snapshot is replaced first because updatePruning tests it for emptiness, and the signal
// comes last so that slots read the new sessions.
void AgentMonitor::publish() {
    m_sessions = m_store.sorted();
    updatePruning();
    emit sessionsChanged();
}

// A path named by the event wins. Otherwise it is inferred from the project folder using Claude's
// layout, and with neither there is nothing to read.
std::optional<std::string> AgentMonitor::transcriptPathFor(const AgentEvent& event,
                                                           const std::string& sessionId) const {
    if (event.transcriptPath)
        return event.transcriptPath;
    if (event.project)
        return inferredClaudeTranscriptPath(m_config.homeDir, sessionId, *event.project);
    return std::nullopt;
}

// Runs for each applied event until a title is found, so a transcript that has none yet is tried
// again at the next event.
void AgentMonitor::resolveTitle(const AgentSession& session, const AgentEvent& event) {
    if (session.title)
        return;
    const auto path = transcriptPathFor(event, session.id);
    if (!path)
        return;
    m_workPool.start([this, id = session.id, path = *path] {
        const auto title = m_transcripts.title(path);
        if (!title)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, id, title = *title] {
                m_store.updateTitle(id, title);
                publish();
            },
            Qt::QueuedConnection);
    });
}

void AgentMonitor::refineDoneIfQuestion(const AgentEvent& event, const AgentSession& session) {
    // stateSince identifies this particular "done". If it was reached at 100 and a prompt sets the
    // session working at 101 while the transcript is being read, the late result no longer matches
    // and raises no "done" alert.
    const EpochSeconds since = session.stateSince;
    const auto path = transcriptPathFor(event, session.id);
    m_workPool.start([this, session, since, path] {
        // A missing path or text leaves this false, so the plain "done" alert still goes out.
        bool isQuestion = false;
        if (path)
            if (const auto text = m_transcripts.latestAssistantText(*path))
                isQuestion = QuestionDetector::looksLikeQuestion(QString::fromStdString(*text));
        QMetaObject::invokeMethod(
            this,
            [this, session, since, isQuestion] {
                const auto current = m_store.session(session.id);
                if (isQuestion) {
                    m_store.refineState(session.id, AgentState::done, AgentState::waiting, since);
                    publish();
                    // The store is read again because the refinement may not have applied. If the
                    // session is gone, the captured copy stands in; its state is "done", so no
                    // alert follows.
                    const AgentSession now = m_store.session(session.id).value_or(session);
                    if (now.state == AgentState::waiting)
                        alert(now, AgentState::waiting);
                    return;
                }
                // The same guard as the question branch: a "done" that arrives after the next
                // prompt has moved the session on would be a stale peek.
                if (current && current->state == AgentState::done && current->stateSince == since)
                    alert(session, AgentState::done);
            },
            Qt::QueuedConnection);
    });
}

// A new session has no previous state, which differs from any state, so one that begins in waiting
// alerts. Waiting to waiting stays silent; done to waiting alerts.
void AgentMonitor::notifyTransition(std::optional<AgentState> from, AgentState to,
                                    const AgentSession& session) {
    if ((to == AgentState::waiting || to == AgentState::done) && from != to)
        alert(session, to);
}

void AgentMonitor::alert(const AgentSession& session, AgentState state) {
    qCInfo(lcAgent).noquote() << "AgentMonitor: alert" << QString::fromUtf8(rawValue(state).data())
                              << "for" << QString::fromUtf8(rawValue(session.agentKind).data());
    if (m_onAlert)
        m_onAlert(session, state);
}

void AgentMonitor::refreshTokens(const std::string& id) {
    m_tokensDue.insert(id);
    startTokenCount();
}

void AgentMonitor::refreshAllTokens() {
    for (const AgentSession& s : m_sessions)
        if (s.state != AgentState::idle)
            m_tokensDue.insert(s.id);
    startTokenCount();
}

// Called after each request and again when a count ends. Requests made meanwhile gather in
// m_tokensDue, where several for one session collapse into one.
void AgentMonitor::startTokenCount() {
    if (m_tokenCountRunning || m_tokensDue.empty())
        return;
    struct Target {
        std::string id;
        AgentKind kind;
        std::optional<std::string> transcriptPath;
        std::optional<std::string> project;
    };
    std::vector<Target> targets;
    // Sessions are looked up anew, since one may have gone idle or been removed after its request.
    // The job gets copies because the store belongs to the main thread.
    for (const std::string& id : m_tokensDue)
        if (const auto s = m_store.session(id); s && s->state != AgentState::idle)
            targets.push_back({s->id, s->agentKind, s->transcriptPath, s->project});
    // Cleared before the job starts, so an id added during the count belongs to the next round.
    m_tokensDue.clear();
    if (targets.empty())
        return;
    m_tokenCountRunning = true;
    m_tokenPool.start([this, targets = std::move(targets)] {
        std::map<std::string, std::int64_t> deltas;
        for (const Target& t : targets) {
            std::optional<std::int64_t> delta;
            if (t.kind == AgentKind::codex) {
                // Codex transcripts are located by session id and project; the path stored in the
                // session is used for the other kinds.
                const auto rollout = m_transcripts.codexRolloutPath(t.id, t.project);
                if (!rollout)
                    continue;
                delta = m_transcripts.newCodexUsageTokens(*rollout);
            } else {
                std::optional<std::string> path = t.transcriptPath;
                if (!path && t.project)
                    path = inferredClaudeTranscriptPath(m_config.homeDir, t.id, *t.project);
                if (!path)
                    continue;
                delta = m_transcripts.newUsageTokens(*path);
            }
            if (delta && *delta > 0)
                deltas[t.id] = *delta;
        }
        // Always back on the main thread, so the next count can start.
        QMetaObject::invokeMethod(
            this,
            [this, deltas = std::move(deltas)] {
                for (const auto& [id, delta] : deltas)
                    m_store.addTokens(id, delta);
                if (!deltas.empty())
                    publish();
                // Must be reset before the call below, which would otherwise return at once and
                // leave the collected requests waiting.
                m_tokenCountRunning = false;
                startTokenCount();
            },
            Qt::QueuedConnection);
    });
}

// Includes registered sessions, unlike hasActive: with a single registered session this returns
// one entry while hasActive is false.
std::vector<AgentSession> AgentMonitor::activeSessions() const {
    std::vector<AgentSession> out;
    for (const AgentSession& s : m_sessions)
        if (s.state != AgentState::idle)
            out.push_back(s);
    return out;
}

// Counts in the published snapshot, so the figure agrees with sessions() and changes only with a
// publication.
int AgentMonitor::count(AgentState state) const {
    int n = 0;
    for (const AgentSession& s : m_sessions)
        n += s.state == state ? 1 : 0;
    return n;
}

bool AgentMonitor::hasActive() const {
    for (const AgentSession& s : m_sessions)
        if (s.state == AgentState::working || s.state == AgentState::waiting ||
            s.state == AgentState::done)
            return true;
    return false;
}

} // namespace nimbrel
