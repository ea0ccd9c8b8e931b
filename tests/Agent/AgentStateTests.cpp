// The event table, the question test and the session store.
#include "app/Agent/QuestionDetector.h"
#include "app/Agent/SessionStore.h"
#include "app/Agent/StateMapper.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nimbrel;

// The same name can mean different things to different kinds: "SubagentStop" is done for codex and
// nothing for claude. Case matters as well. Claude's "stop" and " Stop" match nothing, while
// kiroCLI takes both "stop" and "Stop", so folding case or trimming for every kind would break
// rows here.
TEST(StateMapper, EventTable) {
    using K = AgentKind;
    using S = AgentState;
    struct Case {
        K kind;
        const char* name;
        // Empty when the event must map to no state. SessionStore::apply answers such an event
        // with no session, as claude's "SubagentStop" shows further down.
        std::optional<S> state;
    };
    const Case cases[] = {
        {K::claude, "Stop", S::done},
        {K::claude, "stop", std::nullopt},
        {K::claude, "SessionStart", S::registered},
        {K::claude, "Notification", S::waiting},
        {K::claude, "SubagentStop", std::nullopt},
        {K::droid, "PostToolUse", S::working},
        {K::codex, "SubagentStop", S::done},
        {K::codex, "PermissionRequest", S::waiting},
        {K::codex, "Notification", std::nullopt},
        {K::kiroCLI, "stop", S::done},
        {K::kiroCLI, "Stop", S::done},
        {K::kiroCLI, "agentSpawn", S::registered},
        {K::cli, "waiting", S::waiting},
        {K::cli, "Waiting", std::nullopt},
        {K::cli, "Stop", std::nullopt},
        {K::unknown, "idle", S::idle},
        {K::opencode, "session.created", S::working},
        {K::opencode, "session.idle", S::done},
        {K::opencode, "SessionStart", std::nullopt},
        {K::windsurf, "post_cascade_response_with_transcript", S::done},
        {K::antigravity, "PostInvocation", S::working},
        {K::gemini, "AfterAgent", S::done},
        {K::gemini, "BeforeToolSelection", S::working},
        {K::cursor, "beforeShellExecution", S::working},
        {K::cursor, "sessionStart", S::registered},
        {K::copilot, "UserPromptSubmitted", S::working},
        {K::copilot, "SessionEnd", S::done},
        {K::pi, "tool_execution_start", S::working},
        {K::pi, "session_shutdown", S::done},
        {K::claude, " Stop", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StateMapper::state(c.kind, c.name), c.state) << rawValue(c.kind) << " " << c.name;
}

// Ending a session is a separate question from its state. Copilot's "SessionEnd" maps to done in
// the table above but is false here, so the store keeps that session, while claude's "SessionEnd"
// removes it.
TEST(StateMapper, SessionEnds) {
    using K = AgentKind;
    const std::tuple<K, const char*, bool> cases[] = {
        {K::claude, "SessionEnd", true},    {K::gemini, "SessionEnd", true},
        {K::droid, "SessionEnd", true},     {K::cursor, "sessionEnd", true},
        {K::copilot, "SessionEnd", false},  {K::cursor, "SessionEnd", false},
        {K::pi, "session_shutdown", false}, {K::cli, "done", false},
    };
    for (const auto& [kind, name, end] : cases)
        EXPECT_EQ(StateMapper::isSessionEnd(kind, name), end) << rawValue(kind) << " " << name;
}

TEST(QuestionDetector, Table) {
    const std::pair<const char*, bool> cases[] = {
        {"Should I also update the tests", true},
        {"The tests pass now.", false},
        {"Which file?", true},
        {"All done. Let me know if you want me to continue?", false},
        {"Done!\n\nWhat should I do next", true},
        {"However the build passed.", false},
        {"Should it stay that way.", true},
        {"", false},
        {"  \n \n ", false},
        {"?", true},
        {"no terminator at all", false},
        {"Fixed v1.2. SHALL I push it.", true},
        {"I'm happy to help further?", false},
    };
    for (const auto& [text, question] : cases)
        EXPECT_EQ(QuestionDetector::looksLikeQuestion(QString::fromUtf8(text)), question) << text;
    // A full stop splits even with no space after it, so the dot inside "v1.2" starts a new
    // sentence at "2".
    EXPECT_EQ(QuestionDetector::lastSentence("v1.2 is out"), "2 is out");
}

namespace {

// Timeouts in seconds: done turns idle after 30, idle leaves after 600, working and waiting leave
// after 300, registered after 90.
SessionStore monitorStore() {
    return SessionStore({30, 600, 300, 90});
}

// Project and message are absent unless passed, so a test can tell an event that sends none from
// one that sends a value.
AgentEvent ev(const std::string& id, AgentKind kind, const std::string& name,
              std::optional<std::string> project = {}, std::optional<std::string> message = {}) {
    return {id, kind, name, std::move(project), std::move(message), {}, {}, 0};
}

} // namespace

// One session goes through its whole life here, so the steps depend on their order. The clock
// moves on between stages to show which events refresh a time.
TEST(SessionStore, ApplyCreatesUpdatesAndEnds) {
    SessionStore store = monitorStore();
    const auto created = store.apply(ev("s", AgentKind::claude, "SessionStart", "/p", "m"), 100);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->state, AgentState::registered);
    EXPECT_EQ(created->createdAt, 100);
    EXPECT_EQ(created->stateSince, 100);
    EXPECT_EQ(created->tokens, 0);
    EXPECT_EQ(created->title, std::nullopt);
    EXPECT_EQ(created->source, AgentSource::hook);

    store.apply(ev("s", AgentKind::claude, "PreToolUse"), 110);
    // The session is working already, so stateSince stays at 110 while updatedAt moves on to 120.
    const auto third = store.apply(ev("s", AgentKind::codex, "PostToolUse"), 120);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->stateSince, 110);
    EXPECT_EQ(third->updatedAt, 120);
    EXPECT_EQ(third->project, "/p") << "an event without a project keeps it";
    EXPECT_EQ(third->message, std::nullopt) << "an event without a message clears it";
    EXPECT_EQ(third->agentKind, AgentKind::claude) << "the first kind stays";

    EXPECT_FALSE(store.apply(ev("s", AgentKind::claude, "SubagentStop"), 130));
    EXPECT_EQ(store.session("s")->updatedAt, 120) << "ignored events do not refresh";
    // An event without a state doesn't create a session either.
    EXPECT_FALSE(store.apply(ev("x", AgentKind::claude, "SubagentStop"), 130));
    EXPECT_FALSE(store.session("x"));

    // An empty result has two meanings, ignored or removed. Only a lookup afterwards tells them
    // apart: "s" survived the event at 130 and is gone after this one.
    EXPECT_FALSE(store.apply(ev("s", AgentKind::claude, "SessionEnd"), 140));
    EXPECT_FALSE(store.session("s"));
    EXPECT_TRUE(store.sessions().empty());

    const auto copilot = store.apply(ev("c", AgentKind::copilot, "SessionEnd"), 150);
    ASSERT_TRUE(copilot);
    EXPECT_EQ(copilot->state, AgentState::done);
}

// Each timeout is tried at its exact value and one second before it, so a change from "at least"
// to "more than" fails.
TEST(SessionStore, PruneTimeoutsAreInclusive) {
    struct Case {
        const char* name;
        AgentKind kind;
        // Seconds between the event and the prune. The negative row prunes at 0, before the event
        // at 1000, and must leave the session alone.
        double age;
        // Empty when the prune must have removed the session.
        std::optional<AgentState> after;
    };
    const Case cases[] = {
        {"Stop", AgentKind::claude, 29, AgentState::done},
        {"Stop", AgentKind::claude, 30, AgentState::idle},
        {"Notification", AgentKind::claude, 299, AgentState::waiting},
        {"Notification", AgentKind::claude, 300, std::nullopt},
        {"PreToolUse", AgentKind::claude, 300, std::nullopt},
        {"SessionStart", AgentKind::claude, 89, AgentState::registered},
        {"SessionStart", AgentKind::claude, 90, std::nullopt},
        {"idle", AgentKind::cli, 600, std::nullopt},
        {"idle", AgentKind::cli, 599, AgentState::idle},
        {"Notification", AgentKind::claude, -1000, AgentState::waiting},
    };
    for (const Case& c : cases) {
        // A new store for each row, since all rows use the id "s".
        SessionStore store = monitorStore();
        store.apply(ev("s", c.kind, c.name), 1000);
        store.prune(1000 + c.age);
        const auto s = store.session("s");
        EXPECT_EQ(s ? std::optional(s->state) : std::nullopt, c.after) << c.name << " " << c.age;
    }
}

TEST(SessionStore, DoneTurnsIdleAtPruneTimeThenLeaves600sLater) {
    SessionStore store = monitorStore();
    store.apply(ev("s", AgentKind::claude, "Stop"), 0);
    // The change was due at 30 but is stamped with the prune's own time. The 600 seconds of idling
    // therefore run from 45 and end at 645, not at 630 or 600.
    store.prune(45);
    EXPECT_EQ(store.session("s")->updatedAt, 45);
    EXPECT_EQ(store.session("s")->stateSince, 45);
    store.prune(644);
    EXPECT_TRUE(store.session("s"));
    store.prune(645);
    EXPECT_FALSE(store.session("s"));
}

// The times run against the expected order: the waiting session is the oldest and the done one the
// newest. Sorting by time alone would put "done" first, so time may decide only between the two
// working sessions.
TEST(SessionStore, SortedByAttentionThenNewest) {
    SessionStore store = monitorStore();
    store.apply(ev("idle", AgentKind::cli, "idle"), 5);
    store.apply(ev("reg", AgentKind::cli, "registered"), 6);
    store.apply(ev("done", AgentKind::cli, "done"), 7);
    store.apply(ev("wait", AgentKind::cli, "waiting"), 1);
    store.apply(ev("work-old", AgentKind::cli, "working"), 2);
    store.apply(ev("work-new", AgentKind::cli, "working"), 3);
    std::vector<std::string> ids;
    for (const AgentSession& s : store.sorted())
        ids.push_back(s.id);
    EXPECT_EQ(ids,
              (std::vector<std::string>{"work-new", "work-old", "wait", "done", "reg", "idle"}));
}

TEST(SessionStore, RefineStateTokensAndUnknownIds) {
    SessionStore store = monitorStore();
    store.apply(ev("s", AgentKind::claude, "Stop"), 10);
    // The session stands at 10, so a refinement for time 9 comes too late and is dropped. The same
    // call with 10 goes through and leaves stateSince as it was.
    store.refineState("s", AgentState::done, AgentState::waiting, 9);
    EXPECT_EQ(store.session("s")->state, AgentState::done);
    store.refineState("s", AgentState::done, AgentState::waiting, 10);
    EXPECT_EQ(store.session("s")->state, AgentState::waiting);
    EXPECT_EQ(store.session("s")->stateSince, 10);

    store.addTokens("s", 1000);
    // Zero and negative counts add nothing: 1000 + 120 gives 1120, where counting the -5 would
    // give 1115.
    store.addTokens("s", 0);
    store.addTokens("s", -5);
    store.addTokens("s", 120);
    EXPECT_EQ(store.session("s")->tokens, 1120);
    // Adding this to 1120 would overflow a signed 64-bit integer, so the sum stops at the maximum.
    store.addTokens("s", std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(store.session("s")->tokens, std::numeric_limits<std::int64_t>::max());

    store.updateTitle("s", "T");
    EXPECT_EQ(store.session("s")->title, "T");
    // Neither tokens nor a title refresh the session, so they don't put off its timeout.
    EXPECT_EQ(store.session("s")->updatedAt, 10);
    // Calls for an unknown id do nothing, and none of them creates a session.
    store.updateTitle("nobody", "T");
    store.addTokens("nobody", 5);
    store.refineState("nobody", AgentState::done, AgentState::waiting, 10);
    store.remove("nobody");
    EXPECT_EQ(store.sessions().size(), 1u);
}

// Full, a new session pushes out the one that matters least: idle, registered, done,
// waiting, working, and the least recently updated within a state.
TEST(SessionStore, FullStoreDropsIdleFirstThenTheLeastUrgent) {
    // The second argument is the capacity, filled exactly by the six sessions below.
    SessionStore store({30, 600, 300, 90}, 6);
    store.apply(ev("working", AgentKind::claude, "PreToolUse"), 10);
    store.apply(ev("waiting", AgentKind::claude, "Notification"), 11);
    store.apply(ev("done", AgentKind::claude, "Stop"), 12);
    store.apply(ev("registered", AgentKind::claude, "SessionStart"), 13);
    store.apply(ev("idle-new", AgentKind::claude, "Stop"), 14);
    // At 35 this one is 34 seconds old and turns idle, while "done" is 23 and "idle-new" 21. At 46
    // those two are 34 and 32, past the limit of 30.
    store.apply(ev("idle-old", AgentKind::claude, "Stop"), 1);
    store.prune(35); // idle-old turns idle at 35
    store.prune(46); // idle-new (and "done") at 46
    // Brings "done" back from idle. Without this it would be a third idle session and would leave
    // before "registered".
    store.apply(ev("done", AgentKind::claude, "Stop"), 47);
    const char* goesNext[] = {"idle-old", "idle-new", "registered", "done", "waiting", "working"};
    int id = 0;
    for (const char* gone : goesNext) {
        SCOPED_TRACE(gone);
        // Still there before the insertion, so its absence afterwards is due to this one new
        // session.
        ASSERT_TRUE(store.session(gone));
        ++id;
        // The newcomers are working too, updated from 51 on. The original "working" dates from 10,
        // so it goes last, yet before any of them.
        store.apply(ev("new-" + std::to_string(id), AgentKind::claude, "PreToolUse"), 50 + id);
        EXPECT_EQ(store.size(), 6u);
        EXPECT_FALSE(store.session(gone));
    }
    // Updating a session that is already there pushes nothing out.
    store.apply(ev("new-1", AgentKind::claude, "Stop"), 90);
    EXPECT_EQ(store.size(), 6u);
    EXPECT_TRUE(store.session("new-2"));
}
