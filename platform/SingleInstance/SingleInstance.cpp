#include "platform/SingleInstance/SingleInstance.h"

#include "platform/Storage/PrivateFolder.h"
#include "platform/Time/Scheduler.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

Q_LOGGING_CATEGORY(lcInstance, "nimbrel.instance")

namespace nimbrel {

namespace {

// A message: this tag, the payload's length (32 bits, big-endian), then the payload: the
// paths in UTF-8, separated by NUL bytes. The primary answers one byte once it has them.
constexpr char kTag[4] = {'N', 'B', 'I', '1'};
constexpr qsizetype kHeaderBytes = 8;
constexpr char kAccepted = 'K';

// A second start is rare, and the files of one come in one message: a handful of open
// connections at once is already odd.
constexpr std::size_t kMaxConnections = 8;

// Two starts at the same moment wait for each other's claim, which itself takes at most a
// few connection timeouts.
constexpr int kLockAttempts = 500;
constexpr unsigned long kLockRetryMs = 10;

const QString kFolderName = QStringLiteral("nimbrel");
const QString kSocketName = QStringLiteral("instance.sock");
const QString kLockName = QStringLiteral("instance.lock");

int timeoutMs() {
    return int(SingleInstance::kConnectionTimeout.count());
}

// flock() on a file of its own: two starts at once take turns, so exactly one of them
// becomes the primary. The lock goes with the descriptor, so it ends with the process too.
class ClaimLock {
public:
    explicit ClaimLock(const QString& path) {
        m_fd = ::open(QFile::encodeName(path).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return;
        for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_locked = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            QThread::msleep(kLockRetryMs);
        }
    }
    ~ClaimLock() {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    ClaimLock(const ClaimLock&) = delete;
    ClaimLock& operator=(const ClaimLock&) = delete;

    bool isLocked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

// The user id of the process on the other end, or -1 when it cannot be told.
qint64 peerUid(const QLocalSocket& socket) {
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return -1;
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return credentials.uid;
}

bool isSameUser(const QLocalSocket& socket) {
    return peerUid(socket) == qint64(::getuid());
}

QByteArray encode(const QStringList& paths) {
    QByteArray payload;
    for (const QString& path : paths) {
        if (!payload.isEmpty())
            payload += '\0';
        payload += path.toUtf8();
    }
    QByteArray message(kTag, sizeof kTag);
    char length[4];
    qToBigEndian(quint32(payload.size()), length);
    message.append(length, sizeof length);
    return message + payload;
}

// The absolute paths of a payload; anything that is not valid UTF-8 or not absolute is
// left out, so a confused sender cannot make us open a path relative to our own folder.
QStringList decode(const QByteArray& payload) {
    QStringList paths;
    if (payload.isEmpty())
        return paths;
    for (const QByteArray& raw : payload.split('\0')) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString path = utf8(raw);
        if (!utf8.hasError() && QDir::isAbsolutePath(path))
            paths += path;
    }
    return paths;
}

} // namespace

struct SingleInstance::Connection {
    QByteArray buffer;
    ScopedTask deadline;
    bool answered = false; // whatever the sender adds after its message is ignored
};

SingleInstance::SingleInstance(QString runtimeDir, QObject* parent)
    : QObject(parent), m_runtimeDir(std::move(runtimeDir)) {}

SingleInstance::SingleInstance(QString runtimeDir, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_runtimeDir(std::move(runtimeDir)), m_scheduler(&scheduler) {}

SingleInstance::~SingleInstance() {
    // Cancel the deadlines before the sockets (children of the server) go.
    m_connections.clear();
}

QString SingleInstance::socketPath() const {
    return QDir(m_runtimeDir).filePath(kFolderName + QLatin1Char('/') + kSocketName);
}

bool SingleInstance::isListening() const {
    return m_server && m_server->isListening();
}

SingleInstance::Role SingleInstance::claim(const QStringList& fileArguments) {
    if (m_server)
        return Role::primary;
    if (m_runtimeDir.isEmpty() || !QDir::isAbsolutePath(m_runtimeDir)) {
        qCWarning(lcInstance).noquote()
            << "⚠️ SingleInstance: no runtime folder; running without a socket";
        return Role::primary;
    }
    const QString folder = QDir(m_runtimeDir).filePath(kFolderName);
    // It must be a real folder (no symbolic link), ours, and closed to group and others.
    if (const FolderCheck check = makePrivateFolder(QFile::encodeName(folder).toStdString());
        !check.ok()) {
        qCWarning(lcInstance).noquote()
            << QStringLiteral("⚠️ SingleInstance: not using %1 (%2); running without a socket")
                   .arg(folder, QString::fromLocal8Bit(check.problem()));
        return Role::primary;
    }

    const ClaimLock lock(QDir(folder).filePath(kLockName));
    if (!lock.isLocked())
        qCWarning(lcInstance).noquote()
            << "⚠️ SingleInstance: could not take the claim lock; claiming without it";

    QStringList paths;
    paths.reserve(fileArguments.size());
    for (const QString& argument : fileArguments)
        paths += QFileInfo(argument).absoluteFilePath();
    if (handOver(paths)) {
        qCInfo(lcInstance).noquote() << "SingleInstance: handed" << m_handedOver << "of"
                                     << paths.size() << "file(s) to the running instance";
        return Role::secondary;
    }
    listen();
    return Role::primary;
}

QList<QStringList> SingleInstance::pieces(const QStringList& paths) {
    QList<QStringList> out;
    QStringList piece;
    qsizetype size = 0;
    for (const QString& path : paths) {
        const qsizetype bytes = path.toUtf8().size();
        if (bytes > kMaxMessageBytes)
            continue;
        const qsizetype grown = piece.isEmpty() ? bytes : size + 1 + bytes;
        if (grown > kMaxMessageBytes) {
            out.append(std::exchange(piece, {}));
            size = bytes;
        } else {
            size = grown;
        }
        piece.append(path);
    }
    if (!piece.isEmpty() || out.isEmpty())
        out.append(piece);
    return out;
}

bool SingleInstance::handOver(const QStringList& paths) {
    m_handedOver = 0;
    const QList<QStringList> messages = pieces(paths);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (!sendOne(messages[i])) {
            if (i == 0)
                return false;
            qCWarning(lcInstance).noquote()
                << "⚠️ SingleInstance: the running instance stopped answering;" << m_handedOver
                << "of" << paths.size() << "file(s) handed over";
            return true;
        }
        m_handedOver += messages[i].size();
    }
    if (m_handedOver < paths.size())
        qCWarning(lcInstance).noquote() << "⚠️ SingleInstance:" << paths.size() - m_handedOver
                                        << "path(s) too long to hand over were left out";
    return true;
}

bool SingleInstance::sendOne(const QStringList& paths) {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    // A missing or stale socket fails at once; only a live one gets this far.
    if (!socket.waitForConnected(timeoutMs()))
        return false;
    if (!isSameUser(socket)) {
        qCWarning(lcInstance).noquote()
            << "⚠️ SingleInstance: the socket is served by another user; replacing it";
        return false;
    }
    socket.write(encode(paths));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs()))
            break;
    }
    char answer = 0;
    const bool accepted = socket.bytesToWrite() == 0 && socket.waitForReadyRead(timeoutMs()) &&
                          socket.read(&answer, 1) == 1 && answer == kAccepted;
    if (!accepted)
        qCWarning(lcInstance).noquote()
            << "⚠️ SingleInstance: the running instance did not answer";
    return accepted;
}

bool SingleInstance::listen() {
    const QString path = socketPath();
    // Under the claim lock, with no live instance answering: whatever is there is left over.
    QLocalServer::removeServer(path);
    auto* server = new QLocalServer(this);
    server->setMaxPendingConnections(int(kMaxConnections));
    if (!server->listen(path)) {
        qCWarning(lcInstance).noquote()
            << QStringLiteral(
                   "⚠️ SingleInstance: cannot listen on %1 (%2); running without a socket")
                   .arg(path, server->errorString());
        delete server;
        return false;
    }
    if (!m_scheduler)
        m_scheduler = &Scheduler::main();
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    qCInfo(lcInstance).noquote() << "SingleInstance: listening on" << path;
    return true;
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_connections.size() >= kMaxConnections) {
            qCWarning(lcInstance).noquote()
                << "⚠️ SingleInstance: too many connections; dropped one";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (!isSameUser(*socket)) {
            qCWarning(lcInstance).noquote()
                << "⚠️ SingleInstance: dropped a connection of user" << peerUid(*socket);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->deadline =
            ScopedTask(*m_scheduler, m_scheduler->after(kConnectionTimeout, [this, socket] {
                drop(socket, "it took too long");
            }));
        m_connections.emplace(socket, std::move(connection));
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { close(socket); });
        // Data may have come with the connection itself.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket* socket) {
    const auto it = m_connections.find(socket);
    if (it == m_connections.end() || it->second->answered)
        return;
    QByteArray& buffer = it->second->buffer;

    // The header is checked before any of the payload is read, so a sender announcing more
    // than the cap never makes the buffer grow past it.
    if (buffer.size() < kHeaderBytes) {
        buffer += socket->read(kHeaderBytes - buffer.size());
        if (buffer.size() < kHeaderBytes)
            return;
        if (std::memcmp(buffer.constData(), kTag, sizeof kTag) != 0) {
            drop(socket, "it is not ours");
            return;
        }
        if (qFromBigEndian<quint32>(buffer.constData() + 4) > quint32(kMaxMessageBytes)) {
            drop(socket, "the message is too large");
            return;
        }
    }
    const qsizetype total = kHeaderBytes + qFromBigEndian<quint32>(buffer.constData() + 4);
    buffer += socket->read(total - buffer.size());
    if (buffer.size() < total)
        return;

    const QStringList paths = decode(buffer.mid(kHeaderBytes));
    it->second->answered = true;
    it->second->deadline.cancel();
    socket->write(&kAccepted, 1);
    socket->flush();
    socket->disconnectFromServer();
    qCInfo(lcInstance).noquote() << "SingleInstance: a second start handed over" << paths.size()
                                 << "file(s)";
    if (!paths.isEmpty())
        emit filesReceived(paths);
}

void SingleInstance::drop(QLocalSocket* socket, const char* why) {
    qCWarning(lcInstance).noquote() << "⚠️ SingleInstance: dropped a connection:" << why;
    socket->abort();
    close(socket);
}

void SingleInstance::close(QLocalSocket* socket) {
    if (m_connections.erase(socket) > 0)
        socket->deleteLater();
}

} // namespace nimbrel
