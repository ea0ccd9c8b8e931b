#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <unordered_map>

class QLocalServer;
class QLocalSocket;

namespace nimbrel {

class Scheduler;

// Keeps one running instance per user. A second start hands its file arguments to the
// running one over a local socket in <runtimeDir>/nimbrel/ and exits. Files that do not fit
// in one message go in several, one connection each, so every one of them arrives.
//
// The folder must be this user's and closed to everyone else (0700); both ends also check
// the peer's user id on the socket, so no other user can feed files in or receive them.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Largest message accepted from a second start: a thousand paths or so; more take
    // further messages.
    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;
    // How long one connection may take on either end before it is dropped.
    static constexpr std::chrono::milliseconds kConnectionTimeout{2000};

    // runtimeDir: $XDG_RUNTIME_DIR. The primary's connection deadlines run on
    // Scheduler::main().
    explicit SingleInstance(QString runtimeDir, QObject* parent = nullptr);
    SingleInstance(QString runtimeDir, Scheduler& scheduler, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role { primary, secondary };

    // Becomes the primary (listening) or, when a live primary of the same user answers,
    // hands `fileArguments` to it and returns secondary. Relative paths are made absolute
    // against the current folder first. A socket left behind by an instance that is gone is
    // replaced. When the folder cannot be used safely, this logs why and returns primary
    // without a socket: the application runs, it just cannot be reached.
    //
    // Blocks for at most a few seconds (an instance that does not answer); call it before
    // the event loop starts. Calling it again on a primary changes nothing.
    Role claim(const QStringList& fileArguments);

    bool isListening() const;
    QString socketPath() const;
    // On a secondary: how many of its files the running instance took.
    qsizetype handedOver() const { return m_handedOver; }

    // The paths in messages of at most kMaxMessageBytes each, in their order. A path too long
    // for any message is left out.
    static QList<QStringList> pieces(const QStringList& paths);

signals:
    // On the primary, in its thread, for every second start that brought files.
    void filesReceived(const QStringList& paths);

private:
    struct Connection;

    // Whether a running instance took the first message; the count it took goes to
    // m_handedOver.
    bool handOver(const QStringList& paths);
    bool sendOne(const QStringList& paths);
    bool listen();
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void drop(QLocalSocket* socket, const char* why);
    void close(QLocalSocket* socket);

    QString m_runtimeDir;
    Scheduler* m_scheduler = nullptr;
    QLocalServer* m_server = nullptr;
    qsizetype m_handedOver = 0;
    std::unordered_map<QLocalSocket*, std::unique_ptr<Connection>> m_connections;
};

} // namespace nimbrel
