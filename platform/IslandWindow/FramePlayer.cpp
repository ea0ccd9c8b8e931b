/*
 * Runs the player as a child process and talks to it with blocking waits, so callers need no event
 * loop for a message to go out or a stop to be answered. start() comes first, then play() and
 * stop() send encoded messages through send(). The flag m_quiet separates ends this class causes
 * from ends it must report: the finished handler emits ended() only while it is clear.
 */
#include "platform/IslandWindow/FramePlayer.h"

#include "platform/IslandWindow/IslandWindowLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcessEnvironment>

#include <array>
#include <utility>

#include <X11/Xlib.h>

namespace nimbrel {

namespace {
// The display of Qt's own connection (which a -display argument may have chosen), else
// DISPLAY.
QString qtDisplayName() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->display())
        return QString::fromLocal8Bit(XDisplayString(x11->display()));
    return qEnvironmentVariable("DISPLAY");
}
} // namespace

FramePlayer::FramePlayer(QString program, QObject* parent) : QObject(parent) {
    m_process.setProgram(std::move(program));
    // Standard output stays readable here, since the answer to a stop arrives on it.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        if (m_quiet)
            return;
        qCWarning(lcIslandWindow, "⚠️ Frame player ended (%s %d)",
                  status == QProcess::CrashExit ? "signal" : "exit code", code);
        emit ended();
    });
}

FramePlayer::~FramePlayer() {
    // Set before the input closes, because finished can fire inside the waits below and must not
    // emit ended() from an object being destroyed.
    m_quiet = true;
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(200))
        kill();
}

QString FramePlayer::besideApplication() {
    const QString program =
        QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(kProgramName);
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? program : QString();
}

bool FramePlayer::start() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString display = qtDisplayName();
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    m_process.setProcessEnvironment(environment);
    m_process.start(QIODevice::ReadWrite);
    if (!m_process.waitForStarted(5000)) {
        qCWarning(lcIslandWindow, "⚠️ Frame player did not start: %s",
                  qPrintable(m_process.errorString()));
        m_quiet = true;
        kill();
        return false;
    }
    return true;
}

bool FramePlayer::send(const fp_message& message) {
    std::array<uint8_t, FP_MAX_MESSAGE_BYTES> bytes{};
    // The buffer has the full maximum size because fp_encode refuses a smaller one, even for a
    // four-byte stop.
    const size_t length = fp_encode(&message, bytes.data(), bytes.size());
    if (length == 0 || !running())
        return false;
    if (m_process.write(reinterpret_cast<const char*>(bytes.data()), qint64(length)) !=
        qint64(length))
        return false;
    // Written now rather than when the event loop next runs.
    m_process.waitForBytesWritten(int(kStopWait.count()));
    return true;
}

bool FramePlayer::play(const fp_message& message) {
    // A stop sent this way would leave its answer unread, and a later stop() could take that for
    // its own.
    return message.type == FP_PLAY && send(message);
}

bool FramePlayer::stop() {
    fp_message message{};
    message.type = FP_STOP;
    // An end during the wait is this call's to report, not ended()'s.
    m_quiet = true;
    bool stopped = false;
    if (send(message)) {
        // One deadline covers all rounds of the loop, so stray output cannot extend the wait.
        const QDeadlineTimer deadline(kStopWait);
        while (!stopped && running()) {
            // waitForReadyRead() waits for new data, so bytes already buffered have to be checked
            // first.
            if (m_process.bytesAvailable() == 0 &&
                !m_process.waitForReadyRead(int(deadline.remainingTime())))
                break;
            stopped = m_process.readAll().contains(char(FP_STOPPED));
        }
    }
    if (!stopped) {
        qCWarning(lcIslandWindow, "⚠️ Frame player did not stop in time: ended");
        kill();
    }
    // A player that answered is still running and its later end is reported again; one that is
    // gone leaves the flag set.
    m_quiet = !running();
    return stopped;
}

void FramePlayer::kill() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // The finished handler can run inside this wait, so each caller sets m_quiet before calling
    // kill().
    m_process.waitForFinished(1000);
}

} // namespace nimbrel
