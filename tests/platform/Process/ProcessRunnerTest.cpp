/*
 * Checks how external programs are started, fed, limited and stopped, and how their results get
 * back to the caller. The first part runs real system tools through QtProcessRunner, with small
 * helpers building the requests and tables of cases feeding shared test bodies. runSync() hands
 * its result straight back, while run() delivers it to a callback through the event loop, so those
 * tests have to keep events moving with waitFor(). The second part checks FakeProcessRunner: the
 * order in which it looks for an answer, its record of calls, and results held back until
 * released.
 */
#include "platform/Process/FakeProcessRunner.h"
#include "platform/Process/QtProcessRunner.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace nimbrel;
using namespace std::chrono_literals;
using Status = ProcessResult::Status;

namespace {

// Fields not set here keep the defaults of ProcessRequest, so a test changes just the limit or
// input it is about.
ProcessRequest request(QString program, QStringList arguments = {}) {
    ProcessRequest r;
    r.program = std::move(program);
    r.arguments = std::move(arguments);
    return r;
}

// The script travels as a single argument after -c, and the shell is named by its absolute path
// because the runner refuses relative names.
ProcessRequest shell(const QString& script) {
    return request(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
}

// Output is cut to 80 bytes per stream so that a failing case with a large capture still gives a
// readable message.
std::string describe(const ProcessResult& r) {
    return std::string(statusName(r.status)) + " " + std::to_string(r.exitCode) +
           " out=" + r.standardOutput.left(80).toStdString() +
           " err=" + r.standardError.left(80).toStdString();
}

// Runs the event loop until `done` holds; a generous bound only keeps a broken build from
// hanging the suite.
template <typename Pred> bool waitFor(Pred done) {
    return QTest::qWaitFor(done, 20000);
}

struct OutcomeCase {
    const char* name;
    ProcessRequest request;
    Status status;
    int exitCode;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise a failure
// would show the raw bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class ProcessOutcome : public testing::TestWithParam<OutcomeCase> {};

// An exit code counts only together with Status::Exited. In the table below, every other status
// comes with -1, so a caller cannot mistake a killed or unstarted program for one that exited with
// 0.
TEST_P(ProcessOutcome, RunSyncReportsStatusAndExitCode) {
    QtProcessRunner runner;
    const ProcessResult result = runner.runSync(GetParam().request);
    EXPECT_EQ(result.status, GetParam().status) << describe(result);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << describe(result);
}

// Takes the request by value and returns the changed copy, which lets a table entry set a timeout
// inline.
ProcessRequest withTimeout(ProcessRequest r, std::chrono::milliseconds timeout) {
    r.timeout = timeout;
    return r;
}

// The sleeps last 5 s against a limit of 200 ms, so a run that ended by itself would report Exited
// with 0 instead of TimedOut. An ignored signal stays ignored across exec, which is why /bin/sleep
// still ignores SIGTERM after the trap. The names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProcessOutcome,
    testing::Values(OutcomeCase{"True", request("/bin/true"), Status::Exited, 0},
                    OutcomeCase{"False", request("/bin/false"), Status::Exited, 1},
                    OutcomeCase{"ExitCodePassesThrough", shell("exit 42"), Status::Exited, 42},
                    OutcomeCase{"MissingBinary", request("/nonexistent/nimbrel-tool"),
                                Status::FailedToStart, -1},
                    // "true" is on PATH, so only the absolute-path rule keeps it from starting.
                    OutcomeCase{"RelativeNameOnPath", request("true"), Status::FailedToStart, -1},
                    OutcomeCase{"RelativePath", request("bin/true"), Status::FailedToStart, -1},
                    OutcomeCase{"Directory", request("/bin"), Status::FailedToStart, -1},
                    OutcomeCase{"Empty", request(""), Status::FailedToStart, -1},
                    OutcomeCase{"KilledBySignal", shell("kill -SEGV $$"), Status::Crashed, -1},
                    OutcomeCase{"SleepPastTimeout",
                                withTimeout(request("/bin/sleep", {"5"}), 200ms), Status::TimedOut,
                                -1},
                    // Ignores SIGTERM, so only the kill after the grace period ends it.
                    OutcomeCase{"IgnoresTerminate",
                                withTimeout(shell("trap '' TERM; exec /bin/sleep 5"), 200ms),
                                Status::TimedOut, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtProcessRunner, RefusedProgramIsNeverStarted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Scripts that would leave a mark if they ran: one executable, named relative to the
    // working folder where it really exists, and one without the executable bit.
    const QString marker = dir.filePath("ran");
    const QByteArray body = QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8();
    // Closes the file before anything runs it, since Linux refuses to execute a file that is still
    // open for writing.
    const auto writeScript = [&](const QString& name, QFile::Permissions permissions) {
        QFile script(dir.filePath(name));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(body);
        script.close();
        script.setPermissions(permissions);
        return script.fileName();
    };
    const QString tool =
        writeScript("tool.sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString plain = writeScript("plain.sh", QFile::ReadOwner | QFile::WriteOwner);

    // The working folder belongs to the whole process, so it is put back before the test ends. The
    // loop uses EXPECT rather than ASSERT so that a failure cannot return early and skip that.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QtProcessRunner runner;
    for (const QString& program : {QStringLiteral("tool.sh"), QStringLiteral("./tool.sh"), plain})
        EXPECT_EQ(runner.runSync(request(program)).status, Status::FailedToStart)
            << program.toStdString();
    QDir::setCurrent(previous);
    // The status alone would not show that nothing ran; the missing marker does.
    EXPECT_FALSE(QFile::exists(marker));

    // The same script by its absolute path does run: the refusals above were the rule.
    EXPECT_TRUE(runner.runSync(request(tool)).succeeded());
    EXPECT_TRUE(QFile::exists(marker));
}

// The non-zero exit matters here: a program that fails must still have both of its streams handed
// over.
TEST(QtProcessRunner, CapturesStandardOutputAndErrorSeparately) {
    QtProcessRunner runner;
    const ProcessResult result = runner.runSync(shell("echo out; echo err >&2; exit 3"));
    EXPECT_EQ(result.status, Status::Exited);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.standardOutput, "out\n");
    EXPECT_EQ(result.standardError, "err\n");
}

TEST(QtProcessRunner, StandardInputReachesTheProgram) {
    // Binary bytes, and far more than a pipe holds, so that writing the input and reading
    // the echo must proceed together.
    QByteArray input;
    // 7 and 256 share no factor, so any 256 consecutive steps produce every byte value once, zero
    // and newline included. The total is 1 MiB, which also means the default output cap must not
    // be lower than that.
    for (int i = 0; i < 1 << 20; ++i)
        input.append(static_cast<char>(i * 7 % 256));
    ProcessRequest r = request("/bin/cat");
    r.standardInput = input;
    QtProcessRunner runner;
    const ProcessResult result = runner.runSync(r);
    EXPECT_EQ(result.status, Status::Exited);
    EXPECT_EQ(result.standardOutput.size(), input.size());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both megabytes on a mismatch.
    EXPECT_TRUE(result.standardOutput == input);
}

TEST(QtProcessRunner, WithoutInputTheProgramReadsEndOfFile) {
    // A tool that reads standard input must not wait forever for a caller who gave none.
    QtProcessRunner runner;
    // Were the input pipe left open, cat would wait for data until the timeout and the status
    // would be TimedOut.
    const ProcessResult result = runner.runSync(request("/bin/cat"));
    EXPECT_EQ(result.status, Status::Exited) << describe(result);
    EXPECT_TRUE(result.standardOutput.isEmpty());
}

TEST(QtProcessRunner, TimeoutKeepsTheOutputSoFar) {
    // exec replaces the shell with sleep, so the process that gets stopped is the one holding the
    // output pipes. A sleep left behind as a child could keep them open.
    ProcessRequest r = shell("echo before; echo oops >&2; exec /bin/sleep 5");
    r.timeout = 300ms;
    QtProcessRunner runner;
    const ProcessResult result = runner.runSync(r);
    EXPECT_EQ(result.status, Status::TimedOut);
    EXPECT_EQ(result.standardOutput, "before\n");
    EXPECT_EQ(result.standardError, "oops\n");
}

// The second run, with no environment of its own, proves that the inherited variable was there to
// be seen. Without it, the check that the custom run lacks the variable could pass for the wrong
// reason.
TEST(QtProcessRunner, CustomEnvironmentReplacesOurs) {
    QProcessEnvironment env;
    env.insert("NIMBREL_PROBE", "42");
    ProcessRequest r = request("/usr/bin/env");
    r.environment = env;
    qputenv("NIMBREL_INHERITED_PROBE", "1");
    QtProcessRunner runner;
    const ProcessResult custom = runner.runSync(r);
    const ProcessResult inherited = runner.runSync(request("/usr/bin/env"));
    // Both programs have finished by now, so the variable can go before it reaches the children of
    // later tests.
    qunsetenv("NIMBREL_INHERITED_PROBE");

    EXPECT_TRUE(custom.standardOutput.contains("NIMBREL_PROBE=42\n"));
    EXPECT_FALSE(custom.standardOutput.contains("NIMBREL_INHERITED_PROBE"));
    EXPECT_TRUE(inherited.standardOutput.contains("NIMBREL_INHERITED_PROBE=1\n"));
}

// The two sizes are what the result keeps, not what the program wrote: 5000 bytes on a stream
// capped at 1000 are expected as 1000.
struct CapCase {
    const char* name;
    ProcessRequest request;
    qint64 cap;
    Status status;
    qsizetype stdoutSize;
    qsizetype stderrSize;
};

void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputCap : public testing::TestWithParam<CapCase> {};

// The cap applies to each stream by itself. In OverStderr the result holds 5 bytes of output and
// 1000 of errors, more than the cap in total, and neither stream takes room from the other.
TEST_P(OutputCap, EachStreamIsCutAtTheCap) {
    ProcessRequest r = GetParam().request;
    r.maxOutputBytes = GetParam().cap;
    QtProcessRunner runner;
    const ProcessResult result = runner.runSync(r);
    EXPECT_EQ(result.status, GetParam().status) << describe(result);
    EXPECT_EQ(result.standardOutput.size(), GetParam().stdoutSize);
    EXPECT_EQ(result.standardError.size(), GetParam().stderrSize);
}

// The first two cases fix the boundary: 1000 bytes under a cap of 1000 are a normal exit, while
// byte 1001 turns the status into OutputTooLarge with the first 1000 bytes kept.
INSTANTIATE_TEST_SUITE_P(
    Streams, OutputCap,
    testing::Values(CapCase{"ExactlyAtCapIsFine", shell("head -c 1000 /dev/zero"), 1000,
                            Status::Exited, 1000, 0},
                    CapCase{"OneByteOverStdout", shell("head -c 1001 /dev/zero"), 1000,
                            Status::OutputTooLarge, 1000, 0},
                    CapCase{"OverStderr", shell("echo fine; head -c 5000 /dev/zero >&2"), 1000,
                            Status::OutputTooLarge, 5, 1000},
                    // An endless stream ends at the cap, long before the timeout.
                    CapCase{"EndlessStdout", request("/bin/cat", {"/dev/zero"}), 64 * 1024,
                            Status::OutputTooLarge, 64 * 1024, 0},
                    CapCase{"EndlessStderr", shell("exec /bin/cat /dev/zero >&2"), 64 * 1024,
                            Status::OutputTooLarge, 0, 64 * 1024}),
    [](const auto& info) { return std::string(info.param.name); });

struct LogCase {
    const char* name;
    ProcessRequest request;
};

void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.name;
}

class FailureLog : public testing::TestWithParam<LogCase> {};

// Arguments and input may carry passwords, so the warning may give the number of arguments but not
// their text. Each case below hides the same marker word in its arguments, and the body adds
// another as input.
TEST_P(FailureLog, OneLineNamingTheProgramButNoArgumentOrInput) {
    // Has to exist before the run, as the warning is logged while runSync() works.
    test::LogCapture capture({QStringLiteral("nimbrel.process")});
    QtProcessRunner runner;
    ProcessRequest r = GetParam().request;
    r.standardInput = QByteArray("stdin-secret");
    runner.runSync(r);
    // Stops the test here if nothing was logged, because front() needs at least one line.
    ASSERT_EQ(capture.texts().size(), 1) << capture.texts().join('\n').toStdString();
    const QString line = capture.texts().front();
    EXPECT_TRUE(line.startsWith("⚠️ Process: ")) << line.toStdString();
    EXPECT_TRUE(line.contains(r.program)) << line.toStdString();
    // The wording does not change with the number: the case with a single argument expects "1
    // arguments".
    EXPECT_TRUE(line.contains(QStringLiteral("%1 arguments").arg(r.arguments.size())))
        << line.toStdString();
    EXPECT_FALSE(line.contains("hunter2")) << line.toStdString();
    EXPECT_FALSE(line.contains("stdin-secret")) << line.toStdString();
}

// The marker must not disturb the commands. In TimedOut it is a shell comment inside the script,
// and in Crashed it follows the script and merely becomes $0.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureLog,
    testing::Values(LogCase{"Missing", request("/nonexistent/tool", {"--password", "hunter2"})},
                    LogCase{"Relative", request("tool", {"hunter2"})},
                    LogCase{"TimedOut", withTimeout(shell("exec /bin/sleep 5 # hunter2"), 100ms)},
                    LogCase{"Crashed", request("/bin/sh", {"-c", "kill -KILL $$", "hunter2"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtProcessRunner, NonZeroExitIsNoWarning) {
    // Tools answer "no" through their exit status (visudo -c, sudo -n); that is a result,
    // not a failure worth a warning.
    test::LogCapture capture({QStringLiteral("nimbrel.process")});
    QtProcessRunner runner;
    EXPECT_EQ(runner.runSync(request("/bin/false")).exitCode, 1);
    EXPECT_TRUE(capture.texts().isEmpty());
}

// The flag is set right after run() returns, so a callback that finds it false was called from
// inside run(). The thread is recorded in the callback and compared afterwards with the
// application's own.
TEST(QtProcessRunner, CallbackComesLaterOnTheCallingThread) {
    QtProcessRunner runner;
    bool returned = false;
    std::optional<ProcessResult> result;
    QThread* callbackThread = nullptr;
    runner.run(request("/bin/true"), [&](const ProcessResult& r) {
        EXPECT_TRUE(returned) << "callback ran inside run()";
        callbackThread = QThread::currentThread();
        result = r;
    });
    returned = true;
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->status, Status::Exited);
    EXPECT_EQ(callbackThread, QCoreApplication::instance()->thread());
}

TEST(QtProcessRunner, MainThreadKeepsRunningWhileTheProgramDoes) {
    // The program waits for a file that only the main thread creates after run() returns:
    // were the program run on the main thread, it would wait until its timeout.
    QTemporaryDir dir;
    const QString flag = dir.filePath("go");
    ProcessRequest r = shell(QStringLiteral("while [ ! -e '%1' ]; do sleep 0.01; done").arg(flag));
    // Shorter than the 20 s limit of waitFor(), so a program that never sees the file comes back
    // as TimedOut and can be described, instead of the wait just giving up.
    r.timeout = 15s;
    QtProcessRunner runner;
    std::optional<ProcessResult> result;
    runner.run(r, [&](const ProcessResult& res) { result = res; });
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. This is what lets the shell loop finish.
    QFile(flag).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->status, Status::Exited) << describe(*result);
}

TEST(QtProcessRunner, CallbackIsDroppedWithItsContext) {
    QtProcessRunner runner(1);
    auto context = std::make_unique<QObject>();
    bool firstCalled = false;
    bool secondCalled = false;
    runner.run(request("/bin/true"), context.get(),
               [&](const ProcessResult&) { firstCalled = true; });
    // No events have been processed since run(), so the first callback cannot have been delivered
    // before its context goes.
    context.reset();
    // One worker: the second run finishes after the first.
    runner.run(request("/bin/true"), [&](const ProcessResult&) { secondCalled = true; });
    ASSERT_TRUE(waitFor([&] { return secondCalled; }));
    // One more round gives a wrongly kept first callback the chance to show itself before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(firstCalled);
}

// Neither the 30 s sleep nor the 60 s timeout ends the program soon, so leaving the block relies
// on the runner's destructor to stop it.
TEST(QtProcessRunner, DestroyingTheRunnerStopsProgramsAndDropsCallbacks) {
    bool called = false;
    {
        QtProcessRunner runner;
        ProcessRequest r = request("/bin/sleep", {"30"});
        r.timeout = 60s;
        runner.run(r, [&](const ProcessResult&) { called = true; });
        // Let the worker start the program before the runner goes.
        QTest::qWait(100);
    }
    // Delivers whatever the runner may have left in the queue. Deferred deletions are sent
    // separately because processEvents() does not handle them here, outside a running event loop.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(called);
}

// The worker has no event loop, and the main thread is blocked in wait() and serves no events
// either. runSync() must therefore finish without help from either loop. Reading the result after
// wait() needs no lock, since the worker has ended.
TEST(QtProcessRunner, RunSyncWorksFromAWorkerThread) {
    QtProcessRunner runner;
    std::optional<ProcessResult> result;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { result = runner.runSync(shell("echo hi")); }));
    worker->start();
    ASSERT_TRUE(worker->wait(60000));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->standardOutput, "hi\n");
}

// --- FakeProcessRunner -------------------------------------------------------------------

struct FakeRunnerTest : testing::Test {
    // GoogleTest builds a new fixture for each test, so scripts, recorded calls and held results
    // do not carry over.
    FakeProcessRunner fake;

    // Uses the asynchronous path but returns the result like runSync(). If none arrives, the test
    // is marked as failed and a default result is returned, so the caller can go on.
    ProcessResult runAndWait(const ProcessRequest& r) {
        std::optional<ProcessResult> result;
        fake.run(r, [&](const ProcessResult& res) { result = res; });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
        return result.value_or(ProcessResult{});
    }
};

// The answer is looked up from the most specific to the least: the full command line first, then
// the program alone, and finally FailedToStart. Here "-l" matches no full command line and so gets
// 7.
TEST_F(FakeRunnerTest, AnswersFromTheScript) {
    fake.script({"/usr/bin/sudo", "-n", "/usr/bin/true"}, ProcessResult::exited(0));
    fake.script({"/usr/bin/sudo", "-n", "/usr/bin/other"}, ProcessResult::exited(1, "", "no"));
    fake.scriptProgram("/usr/bin/sudo", ProcessResult::exited(7));

    EXPECT_EQ(fake.runSync(request("/usr/bin/sudo", {"-n", "/usr/bin/true"})).exitCode, 0);
    const ProcessResult other = fake.runSync(request("/usr/bin/sudo", {"-n", "/usr/bin/other"}));
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_EQ(other.standardError, "no");
    // Same program, other arguments: the per-program answer.
    EXPECT_EQ(fake.runSync(request("/usr/bin/sudo", {"-l"})).exitCode, 7);
    // Nothing scripted: as if the tool were missing.
    EXPECT_EQ(fake.runSync(request("/usr/bin/pkexec")).status, Status::FailedToStart);
}

// Scripting the same command line twice queues the answers instead of replacing the first: three
// runs give 1, 0 and 0. This lets a test play a check that fails once and then passes.
TEST_F(FakeRunnerTest, SeveralResultsComeInOrderAndTheLastRepeats) {
    const QStringList argv{"/usr/bin/visudo", "-cf", "/tmp/rule"};
    fake.script(argv, ProcessResult::exited(1));
    fake.script(argv, ProcessResult::exited(0));
    const ProcessRequest r = request(argv[0], argv.mid(1));
    EXPECT_EQ(fake.runSync(r).exitCode, 1);
    EXPECT_EQ(fake.runSync(r).exitCode, 0);
    EXPECT_EQ(fake.runSync(r).exitCode, 0);
}

// The handler is asked before the script, and returning nullopt passes the request on. With input
// "abc" it answers "ABC"; without input the scripted exit code 9 comes through.
TEST_F(FakeRunnerTest, HandlerComputesResultsAndFallsBackToTheScript) {
    fake.scriptProgram("/bin/cat", ProcessResult::exited(9));
    fake.setHandler([](const ProcessRequest& r) -> std::optional<ProcessResult> {
        if (!r.standardInput)
            return std::nullopt;
        return ProcessResult::exited(0, r.standardInput->toUpper());
    });
    ProcessRequest withInput = request("/bin/cat");
    withInput.standardInput = QByteArray("abc");
    EXPECT_EQ(fake.runSync(withInput).standardOutput, "ABC");
    EXPECT_EQ(fake.runSync(request("/bin/cat")).exitCode, 9);
}

// Synchronous and asynchronous calls share one record, told apart by a flag. It keeps the whole
// request, so a test can also check the input a program was given.
TEST_F(FakeRunnerTest, RecordsEveryCallInOrder) {
    ProcessRequest first = request("/usr/bin/a", {"1"});
    first.standardInput = QByteArray("input");
    fake.runSync(first);
    runAndWait(request("/usr/bin/b"));

    const auto calls = fake.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].argv(), (QStringList{"/usr/bin/a", "1"}));
    EXPECT_EQ(calls[0].request.standardInput, QByteArray("input"));
    EXPECT_TRUE(calls[0].synchronous);
    EXPECT_FALSE(calls[1].synchronous);
    EXPECT_EQ(fake.argvs(), (std::vector<QStringList>{{"/usr/bin/a", "1"}, {"/usr/bin/b"}}));
    fake.clearCalls();
    EXPECT_TRUE(fake.calls().empty());
}

TEST_F(FakeRunnerTest, AsynchronousResultsComeThroughTheEventLoop) {
    fake.scriptProgram("/bin/x", ProcessResult::exited(0, "done"));
    bool returned = false;
    std::optional<ProcessResult> result;
    fake.run(request("/bin/x"), [&](const ProcessResult& r) {
        EXPECT_TRUE(returned) << "callback ran inside run()";
        result = r;
    });
    returned = true;
    // No events have run since run() was called, so a result already present would mean the
    // callback came too early.
    EXPECT_FALSE(result);
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->standardOutput, "done");
}

TEST_F(FakeRunnerTest, HeldResultsWaitForRelease) {
    fake.scriptProgram("/bin/x", ProcessResult::exited(0));
    fake.holdResults(true);
    std::vector<int> order;
    fake.run(request("/bin/x"), [&](const ProcessResult&) { order.push_back(1); });
    fake.run(request("/bin/x"), [&](const ProcessResult&) { order.push_back(2); });
    // Gives results that were not held a chance to arrive, so the empty list below means
    // something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(fake.heldCount(), 2);

    // Returns how many results were let go. The callbacks are still waited for, and must come in
    // the order of the calls.
    EXPECT_EQ(fake.releaseResults(), 2);
    ASSERT_TRUE(waitFor([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(fake.heldCount(), 0);
}

TEST_F(FakeRunnerTest, CallbackIsDroppedWithItsContext) {
    fake.scriptProgram("/bin/x", ProcessResult::exited(0));
    fake.holdResults(true);
    auto context = std::make_unique<QObject>();
    bool called = false;
    fake.run(request("/bin/x"), context.get(), [&](const ProcessResult&) { called = true; });
    // The context dies while its result is still held, so the release has to notice that and drop
    // the callback.
    context.reset();
    fake.releaseResults();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace
