// The monitor end to end: queue at start, live events over the socket, alerts, titles,
// question checks and token counts, with a manual clock and a fake transcript source.
#include "app/Agent/AgentMonitor.h"
#include "app/Agent/EventSender.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>

using namespace nimbrel;
using namespace std::chrono_literals;

namespace {

// These tests drive a real AgentMonitor through its queue folder and its local socket, then
// compare its sessions, alerts, titles and token counts with what each event should cause. Events
// go in through EventSender. Results of background work arrive only while the test thread runs the
// Qt event loop, so a test sends, waits for a condition, and lets things settle before it claims
// that nothing more happened. Timed behaviour follows a manual clock that moves only when a test
// advances it. The fake transcript source is shared between threads, so its maps and read logs sit
// behind one mutex.
class FakeTranscripts final : public TranscriptSource {
public:
    std::optional<std::string> title(const std::string& path) override {
        const std::lock_guard lock(mutex);
        // The path is logged before the lookup, so a read of a path without a title still leaves a
        // trace that a test can check.
        titleReads.push_back(path);
        return lookup(titles, path);
    }
    std::optional<std::string> latestAssistantText(const std::string& path) override {
        // This needs a unique_lock because the wait must give up the mutex while it blocks. With
        // the mutex held throughout, setHoldAnswers could never clear the flag.
        std::unique_lock lock(mutex);
        // The predicate is checked before the first wait, so with holdAnswers false the call goes
        // straight through, and a wake-up without a change of the flag goes back to waiting.
        released.wait(lock, [this] { return !holdAnswers; });
        return lookup(answers, path);
    }
    void setHoldAnswers(bool hold) {
        {
            // The inner scope ends the lock before notify_all, so a reader that wakes up does not
            // run straight into a mutex still held here.
            const std::lock_guard lock(mutex);
            holdAnswers = hold;
        }
        released.notify_all();
    }
    // Hands out each amount once, as a reader that remembers its place in a growing file would.
    // With 100 stored, the first call returns 100 and the next returns 0. If a test then stores
    // 20, the next call returns 20, so a caller that adds up the results reaches 120. An unknown
    // path gives nullopt, not 0.
    std::optional<std::int64_t> newUsageTokens(const std::string& path) override {
        const std::lock_guard lock(mutex);
        // Counted before the lookup, so reads of unknown paths and reads that return 0 count too.
        ++tokenReads;
        tokenPaths.push_back(path);
        const auto it = tokens.find(path);
        if (it == tokens.end())
            return std::nullopt;
        const std::int64_t n = it->second;
        it->second = 0; // only what was added since the last look
        return n;
    }
    std::optional<std::string> codexRolloutPath(const std::string&,
                                                const std::optional<std::string>&) override {
        return std::nullopt;
    }
    std::optional<std::int64_t> newCodexUsageTokens(const std::string&) override {
        return std::nullopt;
    }

    // Guards the maps, the read logs and the hold flag below, because the monitor may call this
    // object from a background thread while a test changes it.
    std::mutex mutex;
    std::map<std::string, std::string> titles;
    std::map<std::string, std::string> answers;
    std::map<std::string, std::int64_t> tokens;
    std::vector<std::string> titleReads;
    int tokenReads = 0;
    std::vector<std::string> tokenPaths;
    // While set, answers wait: a question check then finishes only when the test says so.
    bool holdAnswers = false;
    std::condition_variable released;

private:
    static std::optional<std::string> lookup(const std::map<std::string, std::string>& map,
                                             const std::string& key) {
        const auto it = map.find(key);
        return it == map.end() ? std::nullopt : std::optional(it->second);
    }
};

struct Alert {
    std::string id;
    AgentState state;
};

// Gives each test its own temporary home, a stopped clock and an alert log. The order of the
// members matters: config is built from home's path and the scheduler is built on clock, so home
// and clock must be declared before them.
class Monitor : public ::testing::Test {
protected:
    Monitor() : config(AgentMonitor::Config::inHome(home.path().toStdString())) {}
    // Builds the monitor without starting it, so a test can still fill the queue or change config
    // first. The alert callback captures the fixture, which outlives the monitor because every
    // test holds it in a local variable.
    std::unique_ptr<AgentMonitor> make() {
        auto monitor = std::make_unique<AgentMonitor>(config, clock, scheduler, transcripts);
        monitor->setOnAlert([this](const AgentSession& s, AgentState state) {
            alerts.push_back({s.id, state});
        });
        return monitor;
    }
    // Manual clock time as fractional seconds since the epoch, the unit of the event timestamps:
    // 1500 ms becomes 1.5.
    EpochSeconds now() const {
        return static_cast<double>(clock.now().toMSecsSinceEpoch()) / 1000.0;
    }
    // The newline ends the message. A failed ASSERT here only leaves this helper: the failure is
    // recorded, but the calling test runs on to its next wait.
    void send(const AgentEvent& e) {
        ASSERT_TRUE(EventSender::writeToSocket(encodeEvent(e) + "\n", config.socketPath));
    }
    // Many events in a row: a full backlog refuses a connection at once, so try again until
    // the listener has taken the earlier ones.
    void sendPatiently(const AgentEvent& e) {
        QElapsedTimer timer;
        timer.start();
        // Every round opens a new attempt with the same event and stops at the first success, so
        // the event is delivered once. After 3 s the ASSERT gives up instead of looping for ever.
        while (!EventSender::writeToSocket(encodeEvent(e) + "\n", config.socketPath)) {
            ASSERT_LT(timer.elapsed(), 3000) << "the listener takes no more connections";
            QThread::msleep(1);
        }
    }
    // Runs the event loop until `done` holds (background results arrive through it).
    static bool waitUntil(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        // The condition comes first, so one that already holds returns without running any events.
        // It is asked once more after the loop, which lets a change in the last round still count.
        while (!done() && timer.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        return done();
    }
    // Lets any stray background work land, for checks that something did not happen.
    static void settle() {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Sets only the id, kind and name and leaves the other fields empty or zero. Tests then fill
    // in the project, transcript path or timestamp by name where they matter. The values are
    // positional, so a new field in the middle of AgentEvent would shift them.
    static AgentEvent ev(const std::string& id, AgentKind kind, const std::string& name) {
        return {id, kind, name, {}, {}, {}, {}, 0};
    }
    // Gives nullopt for a session that is not listed. Comparing that with a state is simply false,
    // so waits can test for a state before the session exists.
    static std::optional<AgentState> stateOf(const AgentMonitor& m, const std::string& id) {
        for (const AgentSession& s : m.sessions())
            if (s.id == id)
                return s.state;
        return std::nullopt;
    }

    QTemporaryDir home;
    AgentMonitor::Config config;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    FakeTranscripts transcripts;
    std::vector<Alert> alerts;
};

} // namespace

// Both events are Notifications and differ in age: the one from 20 s ago gives a waiting session,
// while the one from 600 s ago has left no session by the time start returns. The folder is opened
// to 0755 only after the queue files are written, so that start has permissions to tighten.
TEST_F(Monitor, QueuedEventsAreAppliedAtTheirOwnTimeWithoutAlerts) {
    AgentEvent recent = ev("recent", AgentKind::claude, "Notification");
    recent.timestamp = now() - 20;
    recent.transcriptPath = "/t/recent";
    AgentEvent old = ev("old", AgentKind::claude, "Notification");
    old.timestamp = now() - 600;
    EventSender::writeToQueue(encodeEvent(recent) + "\n", config.queueDir, recent.timestamp);
    EventSender::writeToQueue(encodeEvent(old) + "\n", config.queueDir, old.timestamp);
    ::chmod(config.baseDir.c_str(), 0755);
    auto monitor = make();
    monitor->start();
    monitor->start(); // only the first call counts
    struct stat st {};
    ASSERT_EQ(::stat(config.baseDir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the channel's folder is private again";
    ASSERT_EQ(monitor->sessions().size(), 1u);
    EXPECT_EQ(monitor->sessions()[0].id, "recent");
    // The session carries the event's own time, 20 s before the clock, not the moment at which the
    // queue was read.
    EXPECT_EQ(monitor->sessions()[0].updatedAt, recent.timestamp);
    EXPECT_EQ(monitor->waitingCount(), 1);
    // Exactly one pending task also shows that the second start call did not add another timer.
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "one prune timer";
    settle();
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(transcripts.titleReads.empty()) << "queued events start no title reads";
}

// A hook that could not reach the socket while the monitor runs leaves its event in the
// queue folder: the monitor takes it from there at once, as a live event, oldest file
// first, and removes each file once read. Also when the folder itself is made only then.
TEST_F(Monitor, EventsQueuedWhileRunningArriveInOrderAndOnce) {
    // The rows share the clock, scheduler and transcripts, but each has its own home and monitor.
    // The monitor is destroyed at the end of its round, before the next one starts.
    for (const bool folderFirst : {true, false}) {
        SCOPED_TRACE(folderFirst ? "queue folder there" : "queue folder made by the hook");
        QTemporaryDir rowHome;
        // make() would use the fixture's config, so the monitor is built by hand here with this
        // row's paths and the same alert callback.
        const auto c = AgentMonitor::Config::inHome(rowHome.path().toStdString());
        if (folderFirst)
            ASSERT_TRUE(makePrivateDirs(c.queueDir));
        alerts.clear();
        auto monitor = std::make_unique<AgentMonitor>(c, clock, scheduler, transcripts);
        monitor->setOnAlert([this](const AgentSession& s, AgentState state) {
            alerts.push_back({s.id, state});
        });
        monitor->start();
        ASSERT_TRUE(monitor->sessions().empty());

        // Two events of one session, the later one named with a later second.
        AgentEvent asks = ev("late", AgentKind::codex, "PermissionRequest");
        AgentEvent stops = ev("late", AgentKind::codex, "Stop");
        ASSERT_FALSE(
            EventSender::writeToQueue(encodeEvent(asks) + "\n", c.queueDir, now() - 2).empty());
        ASSERT_FALSE(
            EventSender::writeToQueue(encodeEvent(stops) + "\n", c.queueDir, now() - 1).empty());
        // Tasks on the manual scheduler run only when asked, so the condition itself runs those
        // that are due on every round, while waitUntil handles the Qt events.
        ASSERT_TRUE(waitUntil([&] {
            scheduler.runDue();
            return stateOf(*monitor, "late") == AgentState::done;
        }));
        // The order of the alerts shows the order of reading: the file stamped 2 s ago gives
        // waiting, then the one stamped 1 s ago gives done.
        ASSERT_EQ(alerts.size(), 2u);
        EXPECT_EQ(alerts[0].state, AgentState::waiting);
        EXPECT_EQ(alerts[1].state, AgentState::done);
        EXPECT_TRUE(QDir(QString::fromStdString(c.queueDir)).isEmpty());
        // One more round of events and due tasks gives a file that was somehow kept the chance to
        // be read again and raise a third alert.
        settle();
        scheduler.runDue();
        EXPECT_EQ(alerts.size(), 2u) << "each file is handed over once";
    }
}

// Five events lead to two alerts. The first PermissionRequest alerts and its repeat does not,
// PreToolUse moves to working silently, Stop alerts, and SessionStart moves to registered
// silently.
TEST_F(Monitor, AlertsOnlyOnChangesIntoWaitingOrDone) {
    auto monitor = make();
    monitor->start();
    send(ev("c", AgentKind::codex, "PermissionRequest"));
    ASSERT_TRUE(waitUntil([&] { return alerts.size() == 1; }));
    send(ev("c", AgentKind::codex, "PermissionRequest"));
    send(ev("c", AgentKind::codex, "PreToolUse"));
    ASSERT_TRUE(waitUntil([&] { return stateOf(*monitor, "c") == AgentState::working; }));
    send(ev("c", AgentKind::codex, "Stop"));
    // A wrong alert for the repeated PermissionRequest would also satisfy this count, but then the
    // second entry would be waiting and the state check below would fail.
    ASSERT_TRUE(waitUntil([&] { return alerts.size() == 2; }));
    EXPECT_EQ(alerts[0].state, AgentState::waiting);
    EXPECT_EQ(alerts[1].state, AgentState::done);
    send(ev("c", AgentKind::codex, "SessionStart"));
    ASSERT_TRUE(waitUntil([&] { return stateOf(*monitor, "c") == AgentState::registered; }));
    settle();
    EXPECT_EQ(alerts.size(), 2u);
}

// The stop alone would mean done, but the transcript's last text ends in a question, so the one
// alert must say waiting. Settling before the count would bring out an additional done alert.
TEST_F(Monitor, ClaudeStopEndingInAQuestionBecomesOneWaitingAlert) {
    transcripts.answers["/t/q"] = "All green. Shall I run the tests?";
    auto monitor = make();
    monitor->start();
    AgentEvent stop = ev("q", AgentKind::claude, "Stop");
    stop.transcriptPath = "/t/q";
    send(stop);
    ASSERT_TRUE(waitUntil([&] { return !alerts.empty(); }));
    settle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].state, AgentState::waiting);
    EXPECT_EQ(stateOf(*monitor, "q"), AgentState::waiting);
}

// Unlike a repeated PermissionRequest, a second Stop alerts again although the session is already
// done, since each one marks the end of another turn.
TEST_F(Monitor, ClaudeStopWithoutQuestionAlertsDoneEveryTime) {
    transcripts.answers["/t/d"] = "Done. Let me know if you need anything else.";
    auto monitor = make();
    monitor->start();
    AgentEvent stop = ev("d", AgentKind::claude, "Stop");
    stop.transcriptPath = "/t/d";
    send(stop);
    ASSERT_TRUE(waitUntil([&] { return alerts.size() == 1; }));
    send(stop);
    ASSERT_TRUE(waitUntil([&] { return alerts.size() == 2; }));
    // With no transcript to look at there is no question to find, and the stop must still give its
    // done alert.
    send(ev("bare", AgentKind::claude, "Stop")); // no transcript, no project
    ASSERT_TRUE(waitUntil([&] { return alerts.size() == 3; }));
    for (const Alert& a : alerts)
        EXPECT_EQ(a.state, AgentState::done);
}

// Runs the race in both directions: a late answer that asks a question must not turn the session
// to waiting, and a late plain answer must not bring it back to done or alert.
TEST_F(Monitor, LateCheckAfterTheNextPromptNeitherChangesStateNorAlerts) {
    auto monitor = make();
    monitor->start();
    for (const char* answer : {"Shall I go on?", "All done."}) {
        transcripts.answers["/t/late"] = answer;
        // The hold must be in place before the stop is sent, or the check could finish before the
        // next prompt arrives and there would be no race to test.
        transcripts.setHoldAnswers(true);
        AgentEvent stop = ev("late", AgentKind::claude, "Stop");
        stop.transcriptPath = "/t/late";
        send(stop);
        // The state is done as soon as the stop arrives, while its alert still waits for the
        // check. That is why no alert is expected at any point here.
        ASSERT_TRUE(waitUntil([&] { return stateOf(*monitor, "late") == AgentState::done; }));
        send(ev("late", AgentKind::claude, "UserPromptSubmit"));
        ASSERT_TRUE(waitUntil([&] { return stateOf(*monitor, "late") == AgentState::working; }));
        transcripts.setHoldAnswers(false); // the check finishes only now
        settle();
        EXPECT_TRUE(alerts.empty()) << answer;
        EXPECT_EQ(stateOf(*monitor, "late"), AgentState::working) << answer;
    }
}

// A registered and an idle session do not count as active, but a done one does. The wait for two
// sessions comes before the negative check, which would otherwise hold trivially on an empty list.
TEST_F(Monitor, SessionEndRemovesWithoutAlertAndActivityCounts) {
    auto monitor = make();
    monitor->start();
    send(ev("r", AgentKind::claude, "SessionStart"));
    send(ev("i", AgentKind::cli, "idle"));
    ASSERT_TRUE(waitUntil([&] { return monitor->sessions().size() == 2; }));
    EXPECT_FALSE(monitor->hasActive());
    send(ev("w", AgentKind::cli, "done"));
    ASSERT_TRUE(waitUntil([&] { return monitor->hasActive(); }));
    EXPECT_EQ(monitor->doneCount(), 1);
    EXPECT_EQ(monitor->waitingCount(), 0);
    // Drops what the earlier events raised, so that the check below speaks only for the
    // SessionEnd.
    alerts.clear();
    send(ev("r", AgentKind::claude, "SessionEnd"));
    ASSERT_TRUE(waitUntil([&] { return !stateOf(*monitor, "r"); }));
    EXPECT_TRUE(alerts.empty());
}

// Sessions are looked at every prune interval only while there are some: a machine without
// coding agents holds no such wake-up.
TEST_F(Monitor, LooksAtSessionsOnlyWhileThereAreSome) {
    // The pending count goes from 0 to 1 with the first session and back to 0 when the last one
    // ends, so the timer must be cancelled and not just left to find nothing.
    auto monitor = make();
    monitor->start();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    send(ev("r", AgentKind::claude, "SessionStart"));
    ASSERT_TRUE(waitUntil([&] { return monitor->sessions().size() == 1; }));
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    send(ev("r", AgentKind::claude, "SessionEnd"));
    ASSERT_TRUE(waitUntil([&] { return monitor->sessions().empty(); }));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(Monitor, TitlesComeFromTheEventsTranscriptOrTheInferredPath) {
    // The event has no transcript path, so it must be worked out from the home folder, the project
    // and the session id: project /w/app becomes the folder -w-app, and session s becomes s.jsonl.
    const std::string inferred = config.homeDir + "/.claude/projects/-w-app/s.jsonl";
    transcripts.titles[inferred] = "Fix the login";
    auto monitor = make();
    monitor->start();
    AgentEvent e = ev("s", AgentKind::claude, "UserPromptSubmit");
    e.project = "/w/app";
    send(e);
    ASSERT_TRUE(waitUntil([&] {
        return !monitor->sessions().empty() && monitor->sessions()[0].title == "Fix the login";
    }));
}

// The counts are increments that the monitor adds up: 100 after the event, then 20 more at the
// first tick, which makes 120.
TEST_F(Monitor, TokensAccrueWhileActiveAndStopOnceIdle) {
    auto monitor = make();
    monitor->start();
    AgentEvent e = ev("t", AgentKind::claude, "Stop");
    e.transcriptPath = "/t/tokens";
    {
        // The lock is needed because the monitor may read the map from another thread. It is
        // confined to a block so that it is released before the event is sent.
        const std::lock_guard lock(transcripts.mutex);
        transcripts.tokens["/t/tokens"] = 100;
    }
    send(e);
    ASSERT_TRUE(waitUntil(
        [&] { return !monitor->sessions().empty() && monitor->sessions()[0].tokens == 100; }));
    {
        const std::lock_guard lock(transcripts.mutex);
        transcripts.tokens["/t/tokens"] = 20;
    }
    scheduler.advance(10s); // a prune tick refreshes the counts
    ASSERT_TRUE(waitUntil([&] { return monitor->sessions()[0].tokens == 120; }));
    // 30 s after its last event the done session turns idle and is no longer counted.
    scheduler.advance(20s);
    // Checked without waiting: the change to idle happens inside the advance itself, whereas the
    // token reads finish later and need the wait below.
    ASSERT_EQ(monitor->sessions()[0].state, AgentState::idle);
    // Reads after the event and the ticks at 10 s and 20 s; none once idle at 30 s.
    ASSERT_TRUE(waitUntil([&] {
        const std::lock_guard lock(transcripts.mutex);
        return transcripts.tokenReads == 3;
    }));
    {
        const std::lock_guard lock(transcripts.mutex);
        // If the idle session were still read at the next tick, these 7 tokens would raise the
        // total to 127.
        transcripts.tokens["/t/tokens"] = 7;
    }
    scheduler.advance(10s);
    settle();
    EXPECT_EQ(monitor->sessions()[0].tokens, 120);
}

TEST_F(Monitor, SocketThatCannotOpenIsLoggedAndTheMonitorGoesOn) {
    // The file name alone has 120 characters, more than a Unix socket address can hold (108 bytes
    // on Linux). config must change before make() passes it on.
    config.socketPath = config.baseDir + "/" + std::string(120, 's');
    test::LogCapture log({"nimbrel.agent"});
    auto monitor = make();
    monitor->start();
    EXPECT_TRUE(monitor->socketError());
    // The message is matched literally, so rewording it in the monitor means changing it here as
    // well.
    EXPECT_EQ(log.count("AgentMonitor: không mở được socket: pathTooLong"), 1);
}

TEST_F(Monitor, AnEventCountsTheTokensOfItsOwnSessionOnly) {
    auto monitor = make();
    monitor->start();
    AgentEvent a = ev("a", AgentKind::claude, "UserPromptSubmit");
    a.transcriptPath = "/t/a";
    AgentEvent b = ev("b", AgentKind::claude, "UserPromptSubmit");
    b.transcriptPath = "/t/b";
    send(a);
    send(b);
    // Waits for both sessions and both first reads. A read still under way would otherwise land
    // after the clear below and look like one caused by the next event.
    ASSERT_TRUE(waitUntil([&] {
        const std::lock_guard lock(transcripts.mutex);
        return monitor->sessions().size() == 2 && transcripts.tokenPaths.size() == 2;
    }));
    {
        const std::lock_guard lock(transcripts.mutex);
        transcripts.tokenPaths.clear();
    }
    a.eventName = "PreToolUse";
    send(a);
    ASSERT_TRUE(waitUntil([&] {
        const std::lock_guard lock(transcripts.mutex);
        return !transcripts.tokenPaths.empty();
    }));
    settle();
    // Held to the end of the test. Locals are destroyed in reverse order, so the lock is released
    // before the monitor goes away.
    const std::lock_guard lock(transcripts.mutex);
    EXPECT_EQ(transcripts.tokenPaths, std::vector<std::string>{"/t/a"});
}

// Puts two sessions more than the limit through the monitor, so exactly two must leave. With a
// limit of 3 these would be old, w0, w1, w2 and w3: the idle old goes first, then w0, and w1 to w3
// stay.
TEST_F(Monitor, KeepsABoundedNumberOfSessionsIdleOnesLeavingFirst) {
    auto monitor = make();
    monitor->start();
    send(ev("old", AgentKind::claude, "Stop"));
    ASSERT_TRUE(waitUntil([&] { return stateOf(*monitor, "old") == AgentState::done; }));
    scheduler.advance(30s); // done turns idle
    ASSERT_EQ(stateOf(*monitor, "old"), AgentState::idle);
    const int n = static_cast<int>(AgentMonitor::kMaxSessions);
    send(ev("w0", AgentKind::claude, "PreToolUse"));
    ASSERT_TRUE(waitUntil([&] { return stateOf(*monitor, "w0").has_value(); }));
    // Makes w0 one second older than the sessions that follow. With equal times, nothing would
    // single it out as the least recently updated.
    clock.advance(1s);
    for (int i = 1; i <= n; ++i)
        sendPatiently(ev("w" + std::to_string(i), AgentKind::claude, "PreToolUse"));
    const std::string last = "w" + std::to_string(n);
    ASSERT_TRUE(waitUntil([&] { return stateOf(*monitor, last).has_value(); }));
    EXPECT_EQ(monitor->sessions().size(), AgentMonitor::kMaxSessions);
    EXPECT_FALSE(stateOf(*monitor, "old")) << "the idle session goes first";
    EXPECT_FALSE(stateOf(*monitor, "w0")) << "then the least recently updated";
    // The oldest of the remaining sessions is still there, so no more were dropped than the limit
    // asks for.
    EXPECT_TRUE(stateOf(*monitor, "w1"));
}

// A channel folder that another user owns or can write to may hold their queue files or
// their listener: the monitor neither drains nor listens there, and says so once.
TEST_F(Monitor, RefusesAChannelFolderThatIsNotTheUsersAlone) {
    // prepare changes the folder after a queue file has been put in it, and used says whether the
    // monitor should still accept the folder afterwards.
    struct Row {
        const char* name;
        std::function<void(const AgentMonitor::Config&)> prepare;
        bool used;
    };
    std::vector<Row> rows = {
        {"open to everyone", [](const auto& c) { ::chmod(c.baseDir.c_str(), 0777); }, false},
        {"writable by the group", [](const auto& c) { ::chmod(c.baseDir.c_str(), 0770); }, false},
        {"queue folder open to everyone", [](const auto& c) { ::chmod(c.queueDir.c_str(), 0777); },
         false},
        {"a symbolic link",
         [](const auto& c) {
             // Moves the real folder away and puts a link to it under the old name, so the paths
             // still lead to the files and only the link itself can be the reason to refuse.
             const std::string real = c.homeDir + "/elsewhere";
             ::rename(c.baseDir.c_str(), real.c_str());
             ::symlink(real.c_str(), c.baseDir.c_str());
         },
         false},
        {"readable by others, closed again",
         [](const auto& c) { ::chmod(c.baseDir.c_str(), 0755); }, true},
    };
    // Another user's folder: made by handing ours over when the tests run as root, else
    // one of root's below.
    if (::geteuid() == 0)
        rows.push_back({"owned by another user",
                        [](const auto& c) { ::chown(c.baseDir.c_str(), 65534, 65534); }, false});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir rowHome;
        const auto c = AgentMonitor::Config::inHome(rowHome.path().toStdString());
        AgentEvent queued = ev("q", AgentKind::claude, "Notification");
        queued.timestamp = now();
        // Written before prepare runs, because the folder must exist for the rows to change it and
        // the file must lie there when the monitor starts.
        const std::string planted =
            EventSender::writeToQueue(encodeEvent(queued) + "\n", c.queueDir, now());
        ASSERT_FALSE(planted.empty());
        row.prepare(c);
        test::LogCapture log({"nimbrel.agent"});
        AgentMonitor monitor(c, clock, scheduler, transcripts);
        monitor.start();
        // The second start must not log the problem again: the count below expects one message.
        monitor.start();
        struct stat st {};
        // Others could read this folder but not write to it, so nobody else can have planted a
        // file. It is closed to 0700 and its queued event is taken.
        if (row.used) {
            EXPECT_FALSE(monitor.folderProblem());
            EXPECT_EQ(monitor.sessions().size(), 1u);
            ASSERT_EQ(::stat(c.baseDir.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            continue;
        }
        ASSERT_TRUE(monitor.folderProblem());
        EXPECT_EQ(log.count("AgentMonitor: not using"), 1);
        EXPECT_TRUE(monitor.sessions().empty());
        // lstat returns 0 when the entry exists, so the queue file must still be there. The next
        // check turns this round: there must be no entry at the socket path.
        EXPECT_EQ(::lstat(planted.c_str(), &st), 0) << "the planted queue file is not read";
        EXPECT_NE(::lstat(c.socketPath.c_str(), &st), 0) << "nothing listens there";
    }
    // Root owns /, so that folder serves as another user's for an ordinary user. As root it would
    // be the user's own, which is why the table has a chown row for that case.
    if (::geteuid() != 0) {
        // A folder of another user: root's.
        test::LogCapture log({"nimbrel.agent"});
        AgentMonitor monitor({"/", "/", "/agents.sock", "/queue"}, clock, scheduler, transcripts);
        monitor.start();
        ASSERT_TRUE(monitor.folderProblem());
        EXPECT_NE(monitor.folderProblem()->find("belongs to user 0"), std::string::npos);
        EXPECT_EQ(log.count("AgentMonitor: not using /: it belongs to user 0"), 1);
    }
}
