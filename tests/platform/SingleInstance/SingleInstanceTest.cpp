/*
 * Runs several instances against one runtime folder inside a single process and checks who becomes
 * primary and which paths reach it. Each competing start lives on its own thread because claim()
 * blocks until it has an answer, while the primary answers from the event loop of the thread it
 * was made on. The test thread therefore has to wait with qWaitFor, which keeps that loop turning.
 * Other tests skip the second instance and speak the socket protocol by hand, or prepare the
 * folder before claiming. Time-outs run on a manual clock, so deadlines are reached by advancing
 * it and not by waiting.
 */
#include "platform/SingleInstance/SingleInstance.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace nimbrel;
using namespace std::chrono_literals;
using Role = SingleInstance::Role;

namespace {

// Only keeps a broken build from hanging the suite.
constexpr int kGuardMs = 20000;

// A second start, which in real life is another process: its own thread, clock and
// scheduler, blocking in claim() while this thread's event loop serves the primary.
Role claimFromAnotherStart(const QString& runtimeDir, const QStringList& files) {
    // Callers expect secondary, so starting at primary makes a thread that never stored its answer
    // show up as a failure. The thread writes it and this function reads it after wait(), so it
    // needs no lock.
    Role role = Role::primary;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        ManualClock clock;
        ManualScheduler scheduler(clock);
        SingleInstance second(runtimeDir, scheduler);
        role = second.claim(files);
    }));
    thread->start();
    // Waiting in qWaitFor keeps this thread's events running, and the primary needs them to answer
    // the claim. A plain wait() here would block both sides.
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread->isFinished(); }, kGuardMs));
    thread->wait();
    return role;
}

// Builds the eight bytes that start a message: the four letters, then the body length in
// big-endian order. header(100) ends in 00 00 00 64 (hex).
QByteArray header(quint32 length) {
    QByteArray h("NBI1");
    char size[4];
    qToBigEndian(length, size);
    // The explicit size of 4 matters because small lengths contain zero bytes, at which a plain C
    // string would end.
    return h + QByteArray(size, 4);
}

// Uses lstat so that a symbolic link is reported as itself and not as its target. The mask keeps
// the setuid, setgid and sticky bits too, so comparing with 0700 also rules those out. If lstat
// fails the zeroed struct gives mode 0, which does not match.
mode_t folderMode(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

class SingleInstanceTest : public testing::Test {
protected:
    QString runtime() const { return m_runtime.path(); }
    QString folder() const { return m_runtime.filePath("nimbrel"); }

    QTemporaryDir m_runtime;
    // Must stay above m_scheduler: members are built in the order they are declared, and the
    // scheduler is built from this clock.
    ManualClock m_clock;
    ManualScheduler m_scheduler{m_clock};
};

TEST_F(SingleInstanceTest, SecondStartHandsItsFilesToThePrimary) {
    SingleInstance primary(runtime(), m_scheduler);
    ASSERT_EQ(primary.claim({}), Role::primary);
    ASSERT_TRUE(primary.isListening());
    EXPECT_EQ(folderMode(folder()), 0700u);
    QSignalSpy received(&primary, &SingleInstance::filesReceived);

    // The names cover a space, letters outside ASCII and a relative path. The relative one must
    // arrive absolute, since a primary started in another directory could not resolve it.
    EXPECT_EQ(claimFromAnotherStart(
                  runtime(), {"/tmp/a b.txt", "/home/u/ünïcode.pokegift", "relative/notes.txt"}),
              Role::secondary);
    // The other start having its answer does not prove that the signal has been emitted here, so
    // wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, kGuardMs));
    EXPECT_EQ(received.at(0).at(0).toStringList(),
              (QStringList{"/tmp/a b.txt", "/home/u/ünïcode.pokegift",
                           QDir::current().absoluteFilePath("relative/notes.txt")}));

    // A start without files still defers to the primary, which has nothing to report.
    EXPECT_EQ(claimFromAnotherStart(runtime(), {}), Role::secondary);
    // A signal that must not come cannot be waited for, so the loop gets 50 ms in which a wrong
    // one would show up. The count stays at the 1 from the first start.
    QTest::qWait(50);
    EXPECT_EQ(received.count(), 1);
}

// More files than one message holds: every one of them arrives, in order, and the second
// start counts what the primary took.
TEST_F(SingleInstanceTest, ManyFilesArriveInPiecesAndAllOfThem) {
    SingleInstance primary(runtime(), m_scheduler);
    ASSERT_EQ(primary.claim({}), Role::primary);
    // Joins the lists of all signals in the order they come, so the comparison at the end checks
    // order as well as completeness.
    QStringList received;
    QObject::connect(&primary, &SingleInstance::filesReceived,
                     [&](const QStringList& paths) { received += paths; });

    QStringList gifts;
    for (int i = 0; i < 2000; ++i)
        gifts += QStringLiteral(
                     "/home/someone/Downloads/gifts from the weekend/a-gift-for-you-%1.pokegift")
                     .arg(i);
    // Guards the test itself: above twice the cap, at least three messages are needed. The 2000
    // paths with their separators come to 150889 bytes, so raising the cap far enough would need
    // more paths here.
    ASSERT_GT(gifts.join(QChar(0)).toUtf8().size(), 2 * SingleInstance::kMaxMessageBytes);

    // Stays 0 unless the second start becomes secondary, so a wrong role fails the last check too.
    // The thread is written out here because handedOver() has to be read before the instance goes
    // away with it.
    qsizetype handed = 0;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        ManualClock clock;
        ManualScheduler scheduler(clock);
        SingleInstance second(runtime(), scheduler);
        if (second.claim(gifts) == Role::secondary)
            handed = second.handedOver();
    }));
    thread->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return thread->isFinished(); }, kGuardMs));
    thread->wait();
    // Waits for the number of files and not of signals, since how many pieces they were split into
    // is not fixed here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == gifts.size(); }, kGuardMs))
        << received.size();
    EXPECT_EQ(received, gifts);
    EXPECT_EQ(handed, gifts.size());
}

TEST(SingleInstancePieces, EachPieceFitsOneMessage) {
    // The slash and kMaxMessageBytes - 1 letters make exactly the cap in bytes, as each of these
    // characters takes one byte in UTF-8.
    const QString longest = "/" + QString(SingleInstance::kMaxMessageBytes - 1, u'a');
    // Two of these fill the cap and the separator between them goes one over. That holds for an
    // even cap; with an odd one the division rounds down and both would fit in one piece.
    const QString half = "/" + QString(SingleInstance::kMaxMessageBytes / 2 - 1, u'b');
    struct Case {
        const char* what;
        QStringList paths;
        QList<qsizetype> sizes;
    };
    // The sizes are the number of paths expected in each piece. No paths still give one empty
    // piece, not an empty list. In the last case the path of cap + 1 bytes disappears and "/tmp/x"
    // is alone in the single piece.
    const Case cases[] = {
        {"nothing", {}, {0}},
        {"one that fits exactly", {longest}, {1}},
        {"two halves and their separator are one byte too many", {half, half}, {1, 1}},
        {"too long for any message: left out", {longest + "x", "/tmp/x"}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QStringList> pieces = SingleInstance::pieces(c.paths);
        QList<qsizetype> sizes;
        for (const QStringList& piece : pieces) {
            sizes += piece.size();
            // Measured in UTF-8 bytes with the separators included, because the cap is in bytes
            // and not in characters.
            EXPECT_LE(piece.join(QChar(0)).toUtf8().size(), SingleInstance::kMaxMessageBytes);
        }
        EXPECT_EQ(sizes, c.sizes);
    }
}

TEST_F(SingleInstanceTest, SocketLeftByAnInstanceThatIsGoneIsReplaced) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Mode 0700 is needed here: a folder open to others is refused, as UnsafeFolderIsNotUsed
    // shows, and the claim would then not listen at all.
    QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A bound socket whose process went away: the file stays, nobody listens.
    SingleInstance probe(runtime());
    // The probe does not claim anything; it is there to tell where the socket belongs.
    const QByteArray path = QFile::encodeName(probe.socketPath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    // bind() creates the socket file, and closing the descriptor does not remove it. Without
    // listen(), a connection to it is refused, just as after a crash.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(probe.socketPath()));

    SingleInstance primary(runtime(), m_scheduler);
    EXPECT_EQ(primary.claim({}), Role::primary);
    EXPECT_TRUE(primary.isListening());
    QSignalSpy received(&primary, &SingleInstance::filesReceived);
    // A second start getting through shows that the new socket can really be reached, not merely
    // that the primary thinks it listens.
    EXPECT_EQ(claimFromAnotherStart(runtime(), {"/tmp/x"}), Role::secondary);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, kGuardMs));
}

TEST_F(SingleInstanceTest, UnsafeFolderIsNotUsed) {
    struct Case {
        const char* what;
        std::function<void(const QString& runtime, const QString& folder)> prepare;
    };
    const Case cases[] = {
        {"open to the group",
         [](const QString&, const QString& folder) {
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0750);
         }},
        {"open to everyone",
         [](const QString&, const QString& folder) {
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0777);
         }},
        {"a symbolic link to a private folder",
         [](const QString& runtime, const QString& folder) {
             const QString elsewhere = runtime + "/elsewhere";
             QDir().mkpath(elsewhere);
             ::chmod(QFile::encodeName(elsewhere).constData(), 0700);
             QFile::link(elsewhere, folder);
         }},
        {"a file",
         [](const QString&, const QString& folder) {
             QFile f(folder);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new runtime folder for each case, because what one case leaves at the "nimbrel" path
        // would get in the way of the next.
        QTemporaryDir runtime;
        const QString folder = runtime.filePath("nimbrel");
        c.prepare(runtime.path(), folder);

        test::LogCapture log({QStringLiteral("nimbrel.instance")});
        SingleInstance instance(runtime.path(), m_scheduler);
        // Refusing the folder does not stop the program: the start counts as primary and runs on
        // without a socket, so later starts cannot find it.
        EXPECT_EQ(instance.claim({"/tmp/x"}), Role::primary);
        EXPECT_FALSE(instance.isListening());
        EXPECT_EQ(log.count("SingleInstance: not using"), 1)
            << log.texts().join('\n').toStdString();
        // Matters for the link case, where a socket made through the link would land in this
        // folder.
        EXPECT_FALSE(QFile::exists(runtime.filePath("elsewhere/instance.sock")));
    }
}

TEST_F(SingleInstanceTest, MessagesBeyondTheCapOrNotOursAreDropped) {
    SingleInstance primary(runtime(), m_scheduler);
    ASSERT_EQ(primary.claim({}), Role::primary);
    QSignalSpy received(&primary, &SingleInstance::filesReceived);

    const QByteArray longestPath = "/" + QByteArray(SingleInstance::kMaxMessageBytes - 1, 'a');
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted;
    };
    // The first case shows that the cap itself is still allowed. The length 0xffffffff would be -1
    // as a signed 32-bit number and so pass a signed comparison with the cap. The last case
    // differs from the expected four letters at its first byte.
    const Case cases[] = {
        {"exactly the cap", header(quint32(longestPath.size())) + longestPath, true},
        // Announced too large: dropped on the header, before anything more is read.
        {"one byte over the cap", header(quint32(SingleInstance::kMaxMessageBytes + 1)), false},
        {"announced as 4 GiB", header(0xffffffffu) + "/tmp/x", false},
        {"not our protocol", "GET / HTTP/1.0\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One primary serves all the cases, so the count starts again for each. It also means that
        // a dropped connection must leave the primary able to take the next one.
        received.clear();
        test::LogCapture log({QStringLiteral("nimbrel.instance")});
        QLocalSocket client;
        client.connectToServer(primary.socketPath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QLocalSocket::ConnectedState; },
                                    kGuardMs));
        client.write(c.bytes);
        // The primary closes the connection whether it took the message or not, so the reply tells
        // the two apart: "K" when accepted, nothing when dropped.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return client.state() == QLocalSocket::UnconnectedState; }, kGuardMs));
        if (c.accepted) {
            EXPECT_EQ(client.readAll(), "K");
            ASSERT_EQ(received.count(), 1);
            EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QString(longestPath)});
        } else {
            EXPECT_TRUE(client.readAll().isEmpty());
            EXPECT_EQ(received.count(), 0);
            EXPECT_EQ(log.count("SingleInstance: dropped a connection"), 1);
        }
    }
}

TEST_F(SingleInstanceTest, ConnectionThatStallsIsDroppedAtItsDeadline) {
    SingleInstance primary(runtime(), m_scheduler);
    ASSERT_EQ(primary.claim({}), Role::primary);

    QLocalSocket client;
    client.connectToServer(primary.socketPath());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return client.state() == QLocalSocket::ConnectedState; }, kGuardMs));
    // Announces 100 bytes and sends 5, so the primary is left waiting for 95 that do not come.
    client.write(header(100) + "/half");
    // Let the primary accept and read what came.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scheduler.pendingCount() == 1; }, kGuardMs));
    QTest::qWait(20);

    // One millisecond short of the deadline the connection must still be open. The real wait after
    // it gives a close that came too early time to reach the client.
    m_scheduler.advance(SingleInstance::kConnectionTimeout - 1ms);
    QTest::qWait(20);
    EXPECT_EQ(client.state(), QLocalSocket::ConnectedState);

    m_scheduler.advance(1ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; },
                                kGuardMs));
}

// Several starts at the same moment: the claim lock lets exactly one become the primary, and
// every other one reaches it.
TEST_F(SingleInstanceTest, SimultaneousStartsAgreeOnOnePrimary) {
    constexpr int kStarts = 4;
    std::atomic<int> claimed{0};
    // Each thread writes its own element, so no lock is needed. Starting at secondary keeps a
    // thread that gave no answer from being counted as a primary.
    std::vector<Role> roles(kStarts, Role::secondary);
    QStringList received; // written only by the primary's thread, read after it ended
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kStarts; ++i) {
        // The index is copied because the loop variable changes and goes away before the thread
        // uses it.
        threads.emplace_back(QThread::create([&, i] {
            ManualClock clock;
            ManualScheduler scheduler(clock);
            SingleInstance instance(runtime(), scheduler);
            // Connected before claim(), since nobody knows yet which instance will be the primary.
            // With no receiver object given, the lambda runs on the thread that emits the signal.
            QObject::connect(&instance, &SingleInstance::filesReceived,
                             [&](const QStringList& paths) { received += paths; });
            roles[i] = instance.claim({QStringLiteral("/tmp/start-%1").arg(i)});
            ++claimed;
            if (roles[i] == Role::primary) {
                // Serve the others until every start has its answer.
                QEventLoop loop;
                // The primary counts itself, so the loop ends once the other three have their
                // answers too. The sleep keeps it from spinning at full speed, and the limit on
                // spins ends it if some start never answers.
                for (int spin = 0; claimed < kStarts && spin < kGuardMs; ++spin) {
                    loop.processEvents(QEventLoop::AllEvents, 1);
                    QThread::msleep(1);
                }
                // One more pass for whatever is still queued when the last claim has returned.
                loop.processEvents(QEventLoop::AllEvents, 50);
            }
        }));
    }
    for (auto& thread : threads)
        thread->start();
    // Joining the threads first is what makes reading roles and received below free of races.
    for (auto& thread : threads)
        ASSERT_TRUE(thread->wait(kGuardMs));

    EXPECT_EQ(std::count(roles.begin(), roles.end(), Role::primary), 1);
    // The primary does not report its own file to itself, so four starts give three paths.
    EXPECT_EQ(received.size(), kStarts - 1);
}

} // namespace
