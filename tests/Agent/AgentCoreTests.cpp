// The Qt-free core: event JSON, hook arguments, payloads, activity phrases and the sender.
#include "app/Agent/ActivityFormatter.h"
#include "app/Agent/AgentModels.h"
#include "app/Agent/EventLines.h"
#include "app/Agent/EventSender.h"
#include "app/Agent/HookCommand.h"
#include "app/Agent/HookPayloads.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <regex>

using namespace nimbrel;

namespace {

// Decodes a complete buffer in one go. Lines that are not events are skipped without a sign, so
// callers compare the number of results.
std::vector<AgentEvent> decodeAll(std::string_view bytes) {
    std::vector<AgentEvent> out;
    decodeEventLines(bytes, [&out](const AgentEvent& e) { out.push_back(e); });
    return out;
}

} // namespace

// Unset optional fields are left out altogether rather than written as null. The fraction .25 is
// exact in binary, so the text can be compared literally.
TEST(AgentEventJson, RequiredOnlyEncodesExactlyTheFourKeysInOrder) {
    const AgentEvent e{"s1", AgentKind::kiroCLI, "Stop", {}, {}, {}, {}, 1700000000.25};
    EXPECT_EQ(
        encodeEvent(e),
        R"({"sessionId":"s1","agentKind":"kiroCLI","eventName":"Stop","timestamp":1700000000.25})");
}

TEST(AgentEventJson, RoundTripKeepsEveryFieldAndFraction) {
    AgentEvent e{"id",  AgentKind::codex, "PreToolUse",     "/w/p", "line one\nline two",
                 "gpt", "/t.jsonl",       1765880000.123456};
    const std::string json = encodeEvent(e);
    // JSON writes the line break as a backslash and an n. That matters because the socket and the
    // queue files separate events by newlines.
    EXPECT_EQ(json.find('\n'), std::string::npos) << "a message's line break must not split it";
    EXPECT_EQ(decodeEvent(json), e);
}

TEST(AgentEventJson, DecodingTable) {
    // The expected project is compared only in rows that decode.
    struct Case {
        const char* json;
        bool decodes;
        std::optional<std::string> project;
    };
    // The rows fix how strict decoding is. A required key that is missing or of the wrong type
    // rejects the event, and so does an optional key of the wrong type. An optional null counts as
    // absent, but an empty string is kept as a value. Agent kinds must match in case, while
    // unknown keys and the order of keys do not matter.
    const Case cases[] = {
        {R"({"sessionId":"a","agentKind":"claude","eventName":"x","timestamp":1})", true, {}},
        {R"({"sessionId":"a","agentKind":"Claude","eventName":"x","timestamp":1})", false, {}},
        {R"({"sessionId":"a","agentKind":"gpt","eventName":"x","timestamp":1})", false, {}},
        {R"({"sessionId":"a","agentKind":"claude","eventName":"x"})", false, {}},
        {R"({"sessionId":"a","agentKind":"claude","eventName":"x","timestamp":"1"})", false, {}},
        {R"({"sessionId":1,"agentKind":"claude","eventName":"x","timestamp":1})", false, {}},
        {R"({"agentKind":"claude","eventName":"x","timestamp":1})", false, {}},
        {R"({"sessionId":"a","agentKind":"claude","eventName":"x","timestamp":1,"project":null})",
         true,
         {}},
        {R"({"sessionId":"a","agentKind":"claude","eventName":"x","timestamp":1,"project":""})",
         true, ""},
        {R"({"sessionId":"a","agentKind":"claude","eventName":"x","timestamp":1,"project":5})",
         false,
         {}},
        {R"({"sessionId":"a","agentKind":"claude","eventName":"x","timestamp":1,"model":[]})",
         false,
         {}},
        {R"({"timestamp":2,"extra":{"a":1},"eventName":"x","agentKind":"pi","sessionId":"a"})",
         true,
         {}},
        {R"([1,2])", false, {}},
        {"not json", false, {}},
    };
    for (const Case& c : cases) {
        const auto e = decodeEvent(c.json);
        EXPECT_EQ(e.has_value(), c.decodes) << c.json;
        if (e) {
            EXPECT_EQ(e->project, c.project) << c.json;
        }
    }
}

TEST(AgentEventJson, ProjectName) {
    // Trailing slashes are ignored however many there are, and a path without any slash is its own
    // name. An empty project has no name, just like an absent one.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"/Users/a/app", "app"}, {"/Users/a/app/", "app"},     {"/Users/a/app//", "app"},
        {"", std::nullopt},      {std::nullopt, std::nullopt}, {"app", "app"},
    };
    for (const auto& [project, name] : cases)
        EXPECT_EQ(projectNameOf(project), name) << project.value_or("<none>");
}

TEST(AgentEventJson, KindsAndStatesRoundTripCaseSensitively) {
    // Walking the full list means that a kind added to it is checked here without a change to the
    // test.
    for (AgentKind kind : kAllAgentKinds)
        EXPECT_EQ(agentKindFromRawValue(rawValue(kind)), kind);
    EXPECT_EQ(agentKindFromRawValue("kirocli"), std::nullopt);
    EXPECT_EQ(agentStateFromRawValue("Done"), std::nullopt);
}

TEST(EventLines, SplitsJunkCrLfBlankAndOverlongLines) {
    const std::string a = encodeEvent({"a", AgentKind::claude, "Stop", {}, {}, {}, {}, 1});
    const std::string b = encodeEvent({"b", AgentKind::cli, "done", {}, {}, {}, {}, 2});
    // The last line has no newline and must still come out, while the junk, the blank lines and
    // the carriage return leave no trace.
    auto events = decodeAll("not json\n" + a + "\r\n\n\r\n" + b);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].sessionId, "a");
    EXPECT_EQ(events[1].sessionId, "b");

    // A line over the cap is dropped whole; the next line still decodes.
    std::vector<AgentEvent> got;
    // With a cap of 64, neither piece of 50 bytes is too long by itself, but together they make a
    // line of 100. The cap therefore has to count across calls to feed. The event that follows is
    // split after 10 bytes and is itself longer than 64, so it is dropped as well.
    EventLineSplitter splitter([&got](const AgentEvent& e) { got.push_back(e); }, 64);
    splitter.feed(std::string(50, 'x'));
    splitter.feed(std::string(50, 'y') + "\n" + a.substr(0, 10));
    splitter.feed(a.substr(10) + "\n");
    splitter.finish();
    ASSERT_EQ(got.size(), 0u) << "the event line itself is over the small cap";
    // Here the cap equals the event's own length, which tests the boundary: a line of exactly that
    // size passes and one byte more is dropped. The event has no newline, so the splitter needs
    // finish() to know that it is complete.
    EventLineSplitter wide([&got](const AgentEvent& e) { got.push_back(e); }, a.size());
    wide.feed(std::string(a.size() + 1, '{') + "\n" + a);
    wide.finish();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].sessionId, "a");
}

TEST(HookArguments, ParsingTable) {
    using V = std::vector<std::string>;
    struct Case {
        V args;
        HookArguments expected;
    };
    // A known flag takes the next argument as its value whatever it looks like: in "--event
    // --session x" the event becomes "--session" and x is skipped as a stray. The last use of a
    // flag wins, so a final "--session" without a value clears the "a" given before it. Flags
    // match in exact case, the form with "=" is not recognised, and values are neither trimmed nor
    // dropped when empty.
    const Case cases[] = {
        {{"--agent", "cli", "--event", "working", "--session", "s"},
         {"working", "s", std::nullopt, "cli", std::nullopt}},
        {{"--session", "a", "--event", "e", "--session"}, {"e", std::nullopt, {}, {}, {}}},
        {{"--event", "--session", "x"}, {"--session", std::nullopt, {}, {}, {}}},
        {{"stray", "--message", " hi ", "-e", "--event", ""}, {"", {}, {}, {}, " hi "}},
        {{"--event", "a", "--event", "b"}, {"b", {}, {}, {}, {}}},
        {{"--Event", "a", "--event=b"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HookArguments::parse(c.args), c.expected);
}

TEST(HookArguments, MakeEventNeedsEventAndSessionAndFallsBackToClaude) {
    auto args = HookArguments::parse({"--event", "done", "--session", "s", "--agent", "nope",
                                      "--message", "  kept  ", "--project", "/p"});
    const auto e = args.makeEvent(5.5);
    ASSERT_TRUE(e);
    // An agent name that is not known does not lose the event; it is filed under claude.
    EXPECT_EQ(e->agentKind, AgentKind::claude);
    EXPECT_EQ(e->message, "  kept  ");
    EXPECT_EQ(e->project, "/p");
    EXPECT_EQ(e->timestamp, 5.5);
    // Absent and empty differ: without a session no event is made, but an empty event name and
    // session given on the command line are enough.
    EXPECT_FALSE(HookArguments::parse({"--agent", "claude", "--event", "Stop"}).makeEvent(1));
    EXPECT_TRUE(HookArguments::parse({"--event", "", "--session", ""}).makeEvent(1));
}

// For the claude format, the session and the event name must be strings, and a command that is not
// a string rejects the whole payload. The model is more lenient: it may be a string or an object,
// where display_name is preferred to id, and a number is ignored. A blank notification text gives
// way to a key naming the tool, if there is one. A submitted prompt is replaced by a phrase key,
// so its text does not reach the event.
TEST(HookPayload, DecodingTable) {
    // Rows that expect no event stop at the flag, and the rest name only the fields that should be
    // set. A field left out is expected to be absent, not ignored.
    struct Case {
        AgentKind kind;
        const char* payload;
        bool event;
        const char* eventName = "";
        std::optional<std::string> project = {};
        std::optional<std::string> message = {};
        std::optional<std::string> model = {};
    };
    // The other formats differ in where values come from. Cursor takes the first workspace root
    // and refuses a list holding a number. For windsurf, the cwd and message beside the action
    // name are not used. Antigravity sends no event name, so one is derived: a toolCall gives
    // "working", and fullyIdle gives "done" even when it is false. Its empty workspace paths are
    // skipped, so ["", "/w"] yields "/w". A fractional stepIdx or a fullyIdle that is text rejects
    // the payload.
    const Case cases[] = {
        {AgentKind::claude, R"({"session_id":"s","hook_event_name":"Stop","cwd":"/w"})", true,
         "Stop", "/w"},
        {AgentKind::claude,
         R"({"session_id":"s","hook_event_name":"PreToolUse","tool_name":"Bash","tool_input":{"command":["ls"]}})",
         false},
        {AgentKind::claude,
         R"({"session_id":"s","hook_event_name":"X","model":"opus"})",
         true,
         "X",
         {},
         {},
         "opus"},
        {AgentKind::claude,
         R"({"session_id":"s","hook_event_name":"X","model":{"display_name":"Opus","id":"o-1"}})",
         true,
         "X",
         {},
         {},
         "Opus"},
        {AgentKind::claude,
         R"({"session_id":"s","hook_event_name":"X","model":{"id":"o-1"}})",
         true,
         "X",
         {},
         {},
         "o-1"},
        {AgentKind::claude, R"({"session_id":"s","hook_event_name":"X","model":7})", true, "X"},
        {AgentKind::claude,
         R"({"session_id":"s","hook_event_name":"Notification","message":"   ","tool_name":"Edit"})",
         true,
         "Notification",
         {},
         "agent.activity.tool:Edit"},
        {AgentKind::claude, R"({"session_id":"s","hook_event_name":"Notification","message":" "})",
         true, "Notification"},
        {AgentKind::claude,
         R"({"session_id":"s","hook_event_name":"Notification","message":"\n Needs you \n"})",
         true,
         "Notification",
         {},
         "Needs you"},
        {AgentKind::claude,
         R"({"session_id":"s","hook_event_name":"UserPromptSubmit","prompt":"secret plan"})",
         true,
         "UserPromptSubmit",
         {},
         "agent.activity.prompt.1"},
        {AgentKind::claude, R"({"session_id":"s","hook_event_name":5})", false},
        {AgentKind::claude, R"({"hook_event_name":"Stop"})", false},
        {AgentKind::claude, "", false},
        {AgentKind::claude, "[]", false},
        {AgentKind::cursor,
         R"({"conversation_id":"c","hook_event_name":"stop","workspace_roots":[]})", true, "stop"},
        {AgentKind::cursor,
         R"({"conversation_id":"c","hook_event_name":"stop","workspace_roots":["/a","/b"]})", true,
         "stop", "/a"},
        {AgentKind::cursor,
         R"({"conversation_id":"c","hook_event_name":"preToolUse","tool_name":"read_file"})",
         true,
         "preToolUse",
         {},
         "agent.activity.read.1"},
        {AgentKind::cursor,
         R"({"conversation_id":"c","hook_event_name":"x","workspace_roots":[1]})", false},
        {AgentKind::windsurf,
         R"({"trajectory_id":"t","agent_action_name":"pre_user_prompt","cwd":"/w","message":"m"})",
         true, "pre_user_prompt"},
        {AgentKind::antigravity, R"({"conversationId":"g","fullyIdle":false})", true, "done"},
        {AgentKind::antigravity, R"({"conversationId":"g"})", false},
        {AgentKind::antigravity, R"({"conversationId":"","stepIdx":1})", false},
        {AgentKind::antigravity,
         R"({"conversationId":"g","toolCall":{"name":"run_command"},"workspacePaths":["","/w"]})",
         true, "working", "/w", "agent.activity.run.1"},
        {AgentKind::antigravity, R"({"conversationId":"g","stepIdx":1.5})", false},
        {AgentKind::antigravity, R"({"conversationId":"g","fullyIdle":"no"})", false},
    };
    for (const Case& c : cases) {
        // A new formatter for each row starts the phrase rotation afresh. With a shared one, the
        // keys ending in .1 would depend on the order of the rows.
        ActivityFormatter formatter;
        const auto e = eventFromPayload(c.kind, c.payload, 9, formatter);
        // An assertion rather than an expectation, because the lines below read through the
        // optional.
        ASSERT_EQ(e.has_value(), c.event) << c.payload;
        if (!e)
            continue;
        EXPECT_EQ(e->eventName, c.eventName) << c.payload;
        EXPECT_EQ(e->project, c.project) << c.payload;
        EXPECT_EQ(e->message, c.message) << c.payload;
        EXPECT_EQ(e->model, c.model) << c.payload;
        EXPECT_EQ(e->agentKind, c.kind);
    }
}

TEST(HookPayload, OtherKindsUseClaudeFormatWithTheirKind) {
    ActivityFormatter formatter;
    // Gemini has no row in the table above. The kind in the event is the one passed in, not
    // something read from the payload.
    const auto e = eventFromPayload(
        AgentKind::gemini,
        R"({"session_id":"g","hook_event_name":"AfterAgent","transcript_path":"/t"})", 1,
        formatter);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->agentKind, AgentKind::gemini);
    EXPECT_EQ(e->transcriptPath, "/t");
}

TEST(ActivityFormatter, Categories) {
    using C = ActivityFormatter::Category;
    // Matching ignores case and works on parts of a name, so the order of the checks decides when
    // two parts fit. "list_edit" counts as search although it contains "edit", and "readEdit"
    // counts as write although it contains "read". A name that fits nothing, such as "ab", is
    // other.
    const std::pair<const char*, C> cases[] = {
        {"Task", C::delegate},    {"spawn_agent", C::delegate},
        {"Skill", C::skill},      {"WebFetch", C::search},
        {"list_edit", C::search}, {"Glob", C::search},
        {"run_shell", C::run},    {"CommandX", C::run},
        {"Bash", C::run},         {"readEdit", C::write},
        {"MultiEdit", C::write},  {"Read", C::read},
        {"view_file", C::read},   {"ab", C::other},
    };
    for (const auto& [name, category] : cases)
        EXPECT_EQ(ActivityFormatter::category(name), category) << name;
}

TEST(ActivityFormatter, PickRotatesPerKeyStartingAtTheSecondPhrase) {
    ActivityFormatter f;
    const auto list = ActivityFormatter::promptPhrases();
    std::vector<std::string> picks;
    for (int i = 0; i < 5; ++i)
        picks.push_back(f.pick(list, "k"));
    // Five picks under one key go through the indexes 1, 2, 3, 0, 1: the counter moves on before
    // it is used and wraps at the end of the list, which has four phrases.
    EXPECT_EQ(picks, (std::vector<std::string>{std::string(list[1]), std::string(list[2]),
                                               std::string(list[3]), std::string(list[0]),
                                               std::string(list[1])}));
    // Names differing in case share a category but rotate separately.
    EXPECT_EQ(f.toolActivity("Read"), "agent.activity.read.1");
    EXPECT_EQ(f.toolActivity("read"), "agent.activity.read.1");
    EXPECT_EQ(f.toolActivity("Read"), "agent.activity.read.2");
    // With a single phrase, the start at the second one has to wrap back to index 0 instead of
    // reading past the end.
    const std::string_view one[] = {"only"};
    EXPECT_EQ(f.pick(one, "single"), "only");
}

TEST(ActivityFormatter, MessageRule) {
    ActivityFormatter f;
    // PreToolUse describes only the tool, so without a tool name there is no message, even if a
    // text was given. For other events the tool name wins over the text, and the text is trimmed
    // and used only when there is no tool.
    EXPECT_EQ(f.activityMessage("PreToolUse", std::nullopt, "explicit"), std::nullopt);
    EXPECT_EQ(f.activityMessage("Other", std::nullopt, "  explicit "), "explicit");
    EXPECT_EQ(f.activityMessage("Other", "Grep", "explicit"), "agent.activity.search.1");
    // A no-break space and an ideographic space count as blank, so trimming has to know more than
    // ASCII. A notification uses only its own text here and does not turn to the tool's phrases.
    EXPECT_EQ(f.activityMessage("Notification", "Grep", "\u00A0 \u3000"), std::nullopt);
}

TEST(EventSender, QueueFileNameHasSecondsAndUpperCaseUuid) {
    const std::array<std::uint8_t, 16> random{0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67, 0x89,
                                              0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67, 0x89};
    // The seconds are cut off, not rounded: .99 stays in 1765880000. The pattern requires a
    // version 4 UUID, so some of the given bits must be overwritten. In the usual byte order, 0x67
    // at index 6 becomes 0x47, while 0xab at index 8 already has the right top bits.
    const std::string name = EventSender::queueFileName(1765880000.99, random);
    EXPECT_TRUE(std::regex_match(
        name, std::regex("1765880000-[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-"
                         "[0-9A-F]{12}\\.json")))
        << name;
}

TEST(EventSender, WithNobodyListeningQueuesOnePrivateFile) {
    QTemporaryDir dir;
    // This folder does not exist yet. The sender has to create it and the queue inside it, and the
    // modes checked below are the ones it sets.
    const std::string base = dir.path().toStdString() + "/.nimbrel";
    const AgentEvent e{"s", AgentKind::cli, "working", {}, "a\nb", {}, {}, 1765880000.5};
    EXPECT_FALSE(EventSender::send(e, base + "/agents.sock", base + "/queue", 1765880001.7));
    const QStringList files = QDir(QString::fromStdString(base + "/queue")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // The name takes its seconds from the time passed to send, 1765880001.7, and not from the
    // event's own timestamp, which is a second earlier.
    EXPECT_TRUE(files[0].startsWith("1765880001-"));
    const std::string path = base + "/queue/" + files[0].toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(base.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), encodeEvent(e) + "\n");
    // Nothing but the queue file is left behind.
    EXPECT_EQ(QDir(QString::fromStdString(base)).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST(EventSender, SocketPathOverTheCapNeverConnects) {
    // "/tmp/" has 5 bytes, so the total is 5 + cap - 4, exactly one byte over the cap.
    const std::string longPath = "/tmp/" + std::string(kMaxSocketPathBytes - 4, 'x');
    EXPECT_FALSE(EventSender::writeToSocket("x\n", longPath));
}

TEST(HookCommand, BoundedReadGivesUpOnOversizeAndOnOpenPipes) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "abcdef", 6), 6);
    // The writer stays open: the read must end at its deadline, not hang.
    EXPECT_EQ(readBounded(fds[0], 100, std::chrono::milliseconds(50)), std::nullopt);
    ::close(fds[1]);
    // The first call already took the six bytes out of the pipe and discarded them when it gave
    // up. With the writer closed, this one meets the end at once and returns an empty string,
    // which is a successful read and not the same as none.
    EXPECT_EQ(readBounded(fds[0], 100, std::chrono::milliseconds(50)), "");
    ::close(fds[0]);
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "abcdef", 6), 6);
    ::close(fds[1]);
    // Six bytes against a limit of 5 give none, not the first five: a payload cut short must not
    // pass for a whole one.
    EXPECT_EQ(readBounded(fds[0], 5, std::chrono::milliseconds(500)), std::nullopt);
    ::close(fds[0]);
}

// The real executable: quiet, exit 0, one queue file per event, free of Qt.
class HookExecutable : public ::testing::Test {
protected:
    // Runs the program with HOME set to the temporary folder, so that its files land there and not
    // in the home of whoever runs the tests. Standard input is closed after the data, because a
    // read up to the end would otherwise have to wait for its deadline. A crash is returned as -1,
    // so it cannot be mistaken for exit code 0.
    int run(const QStringList& args, const QByteArray& stdinData, QByteArray* output = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        p.setProcessEnvironment(env);
        p.start(NIMBREL_EXECUTABLE, QStringList{"hook"} + args);
        EXPECT_TRUE(p.waitForStarted());
        p.write(stdinData);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        // Both streams go into one buffer, so a single check for emptiness covers them.
        if (output)
            *output = p.readAllStandardOutput() + p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // Files are read in order of name, which begins with the seconds. Two files from the same
    // second are ordered by their random part, so a test that queues several events cannot rely on
    // their order.
    std::vector<AgentEvent> queued() {
        std::vector<AgentEvent> out;
        const QDir queue(home.path() + "/.nimbrel/queue");
        for (const QString& name : queue.entryList(QDir::Files, QDir::Name)) {
            QFile f(queue.filePath(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            for (const AgentEvent& e : decodeAll(f.readAll().toStdString()))
                out.push_back(e);
        }
        return out;
    }
    QTemporaryDir home;
};

TEST_F(HookExecutable, ExplicitFormLeavesStdinUnreadAndQueues) {
    QByteArray output;
    EXPECT_EQ(
        run({"--agent", "cli", "--event", "working", "--session", "id-1"}, "ignored", &output), 0);
    EXPECT_TRUE(output.isEmpty());
    const auto events = queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].agentKind, AgentKind::cli);
    EXPECT_EQ(events[0].eventName, "working");
    EXPECT_EQ(events[0].sessionId, "id-1");
    EXPECT_EQ(events[0].project, std::nullopt);
}

TEST_F(HookExecutable, PayloadFormAndFailuresAllExitZero) {
    EXPECT_EQ(run({"--agent", "claude"}, ""), 0);
    EXPECT_EQ(run({"--agent", "claude"}, "{not json"), 0);
    EXPECT_EQ(run({}, ""), 0);
    // None of the three runs had a usable event, and none may leave a file behind, although each
    // reported success.
    EXPECT_TRUE(queued().empty());
    // An event name without a session is not enough for the explicit form, so the payload is used.
    // The project "/w" checked below can only have come from there.
    EXPECT_EQ(run({"--agent", "claude", "--event", "Stop"},
                  R"({"session_id":"p","hook_event_name":"Stop","cwd":"/w"})"),
              0);
    const auto events = queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventName, "Stop");
    EXPECT_EQ(events[0].project, "/w");
}

TEST_F(HookExecutable, UnwritableHomeStillExitsZero) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    // Mode 0500 allows the folder to be read and entered, but nothing to be created in it, so the
    // event can be stored nowhere. The mode is put back at the end so that the temporary folder
    // can be removed.
    ASSERT_EQ(::chmod(home.path().toLocal8Bit().constData(), 0500), 0);
    EXPECT_EQ(run({"--event", "done", "--session", "s"}, ""), 0);
    ::chmod(home.path().toLocal8Bit().constData(), 0700);
}

TEST(HookExecutableLinking, LoadsNoQtLibrary) {
    QProcess ldd;
    ldd.start("ldd", {NIMBREL_EXECUTABLE});
    ASSERT_TRUE(ldd.waitForFinished(60000));
    // ldd lists indirect dependencies too, so a Qt library pulled in by some other library is also
    // caught. Libraries opened only at run time do not show up here.
    const QByteArray libs = ldd.readAllStandardOutput();
    EXPECT_FALSE(libs.contains("libQt")) << libs.constData();
    // The C++ runtime has to be linked statically for this to hold.
    EXPECT_FALSE(libs.contains("libstdc++")) << libs.constData();
}
