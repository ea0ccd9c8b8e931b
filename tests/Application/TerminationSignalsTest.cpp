// SIGTERM, SIGINT and SIGHUP as the application handles them, in a small program built with
// the same handling (TerminationProbe.cpp): a quit through the event loop while it runs, and
// the last resort when the main loop is kept busy or the quit never finishes. Outcomes
// only: how the process ended, what it printed, and that a grace period was not cut short.
#include "TerminationSignals.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>

#include <csignal>

namespace nimbrel::test {
namespace {

// Generous: the machine may be busy with other tests.
constexpr int kDeadlineMs = 60000;

class Probe {
public:
    explicit Probe(const QStringList& args) {
        m_process.start(QStringLiteral(TERMINATION_PROBE), args);
        m_process.closeWriteChannel();
    }
    ~Probe() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits until the probe has printed `line`.
    bool waitForLine(const QString& line) {
        const QDeadlineTimer deadline(kDeadlineMs);
        for (;;) {
            m_out += QString::fromUtf8(m_process.readAllStandardOutput());
            if (m_out.split(QLatin1Char('\n')).contains(line))
                return true;
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        }
    }
    void send(int sig) { ::kill(pid_t(m_process.processId()), sig); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Waits for the end; false when the probe still runs at the deadline.
    bool waitForEnd(int ms = kDeadlineMs) {
        if (running() && !m_process.waitForFinished(ms))
            return false;
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        return true;
    }
    // The exit status, or -1 when the probe was ended by a signal.
    int status() const {
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    const QString& out() const { return m_out; }
    const QString& err() const { return m_err; }

private:
    QProcess m_process;
    QString m_out;
    QString m_err;
};

const char* name(int sig) {
    return sig == SIGTERM ? "SIGTERM" : sig == SIGINT ? "SIGINT" : "SIGHUP";
}

TEST(TerminationSignals, EachSignalQuitsThroughTheEventLoop) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(name(sig));
        Probe probe({QStringLiteral("idle")});
        ASSERT_TRUE(probe.waitForLine(QStringLiteral("ready")));
        probe.send(sig);
        ASSERT_TRUE(probe.waitForEnd());
        EXPECT_EQ(probe.status(), 0);
        EXPECT_TRUE(probe.out().contains(QStringLiteral("clean quit\n")));
        EXPECT_TRUE(probe.err().isEmpty()) << probe.err().toStdString();
    }
}

TEST(TerminationSignals, AQuitThatDoesNotFinishEndsAfterTheGracePeriod) {
    struct Case {
        const char* what;
        QStringList args;
        int sig;
        qint64 graceMs;
    };
    const Case cases[] = {
        {"main loop busy, the application's grace period",
         {QStringLiteral("busy")},
         SIGTERM,
         TerminationSignals::kGracePeriod.count()},
        {"main loop busy, Ctrl+C", {QStringLiteral("busy"), QStringLiteral("1000")}, SIGINT, 1000},
        {"the shut-down after the loop never finishes",
         {QStringLiteral("stuck"), QStringLiteral("1000")},
         SIGTERM,
         1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe probe(c.args);
        ASSERT_TRUE(probe.waitForLine(QStringLiteral("ready")));
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        probe.send(c.sig);
        ASSERT_TRUE(probe.waitForEnd(int(c.graceMs) + kDeadlineMs)) << "still running";
        // The process received the signal after it was sent, so this can only be longer
        // than the time it really waited.
        EXPECT_GE(sinceSignal.elapsed(), c.graceMs);
        EXPECT_EQ(probe.status(), 128 + c.sig);
        EXPECT_EQ(probe.err(), QStringLiteral("App: ⚠️ still quitting %1 s after signal %2; "
                                              "exiting at once\n")
                                   .arg(double(c.graceMs) / 1000.0)
                                   .arg(c.sig));
        EXPECT_FALSE(probe.out().contains(QStringLiteral("clean quit")));
    }
}

TEST(TerminationSignals, ASecondSignalWhileQuittingEndsAtOnce) {
    struct Case {
        const char* what;
        std::vector<int> before; // signals that leave it running, each seen before the next
        int last;
    };
    const Case cases[] = {
        {"SIGTERM twice", {SIGTERM}, SIGTERM},
        {"Ctrl+C twice", {SIGINT}, SIGINT},
        {"Ctrl+C after SIGTERM", {SIGTERM}, SIGINT},
        // The session manager sends SIGHUP right behind its SIGTERM.
        {"SIGHUP after SIGTERM does not count", {SIGTERM, SIGHUP}, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A grace period far beyond the deadline: only the second signal can end it in time.
        Probe probe({QStringLiteral("busy"), QStringLiteral("600000")});
        ASSERT_TRUE(probe.waitForLine(QStringLiteral("ready")));
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            probe.send(c.before[i]);
            ASSERT_TRUE(probe.waitForLine(QStringLiteral("signals %1").arg(i + 1)));
            ASSERT_TRUE(probe.running());
        }
        probe.send(c.last);
        ASSERT_TRUE(probe.waitForEnd()) << "still running";
        EXPECT_EQ(probe.status(), 128 + c.last);
        EXPECT_EQ(probe.err(),
                  QStringLiteral("App: ⚠️ signal %1 again while quitting; exiting at once\n")
                      .arg(c.last));
    }
}

} // namespace
} // namespace nimbrel::test
