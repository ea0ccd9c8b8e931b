#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <utility>

class QTcpServer;

namespace nimbrel::test {

using FixtureHeaders = QList<std::pair<QByteArray, QByteArray>>;

// What the fixture answers to one request. The defaults give a plain 200 with an exact
// Content-Length on a connection that stays open for the next request.
struct HttpFixtureRoute {
    int status = 200;
    FixtureHeaders headers; // added after Content-Length and Connection
    QByteArray body;
    // Real time waited before answering; keep it small.
    std::chrono::milliseconds delay{0};
    // Stream the body slowly: chunkSize bytes, then wait chunkInterval, and so on.
    qsizetype chunkSize = 0;
    std::chrono::milliseconds chunkInterval{0};
    // Close the connection without a byte of answer (after the delay, if any).
    bool dropConnection = false;
    // Content-Length to claim instead of the body's size; the connection closes after the
    // body, so a larger claim reads as a truncated answer.
    std::optional<qint64> declaredContentLength;
    // Send no Content-Length: the body ends when the connection closes.
    bool omitContentLength = false;
    // The whole answer (status line, headers and body) written byte for byte as given, and
    // the connection closed after it: for framing and codings no ordinary answer has.
    std::optional<QByteArray> raw;

    static HttpFixtureRoute ok(QByteArray body, QByteArray contentType = "text/plain");
    static HttpFixtureRoute withStatus(int status, QByteArray body = {});
    static HttpFixtureRoute redirect(int status, QByteArray location);
    static HttpFixtureRoute rawAnswer(QByteArray bytes);
};

// One entry of a multipart/form-data body as it arrived.
struct HttpFixtureFormEntry {
    FixtureHeaders headers;
    QString name;     // from Content-Disposition, as sent (no decoding)
    QString fileName; // empty when the entry has no filename parameter
    bool hasFileName = false;
    QByteArray contentType;
    QByteArray body;
};

// One request exactly as the fixture read it off the wire.
struct HttpFixtureRequest {
    QByteArray method;
    QByteArray target; // the raw request target: path and query, still percent-encoded
    QByteArray version;
    FixtureHeaders headers;
    QByteArray body;

    QByteArray path() const;     // target up to '?', still encoded
    QByteArray rawQuery() const; // after '?', still encoded
    // Query items split on '&' and the first '=', percent-decoded as UTF-8. '+' stays a
    // plus sign: a client that meant a space must send %20.
    QList<std::pair<QString, QString>> queryItems() const;
    std::optional<QString> queryValue(const QString& key) const;
    QByteArray header(QByteArrayView name) const; // first of that name, case-insensitive
    // The entries of a multipart body, split on the boundary from Content-Type; empty when the
    // body is not multipart or is malformed.
    QList<HttpFixtureFormEntry> formEntries() const;
};

// A loopback HTTP/1.1 server for tests of web features: scripted answers by method and
// exact path, every request recorded raw. It lives on the test's thread and serves from
// the event loop, so tests wait with an event-processing wait (QTest::qWaitFor).
class HttpFixtureServer final : public QObject {
    Q_OBJECT
public:
    // Listens on 127.0.0.1 at a free port at once; throws std::runtime_error when it cannot,
    // which fails the test that made it.
    explicit HttpFixtureServer(QObject* parent = nullptr);
    ~HttpFixtureServer() override;

    bool isListening() const;
    QUrl baseUrl() const; // http://127.0.0.1:<port>
    // baseUrl() with `path` (starting with '/') as its path.
    QUrl url(const QString& path) const;

    void route(const QByteArray& method, const QByteArray& path, HttpFixtureRoute answer);
    // For requests no route matches; initially a 404.
    void setDefaultRoute(HttpFixtureRoute answer);

    const QList<HttpFixtureRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    int openConnections() const { return m_openConnections; }
    int acceptedConnections() const { return m_acceptedConnections; }
    // Answers written to the end (dropped and cut-off ones do not count).
    int completedResponses() const { return m_completedResponses; }

    // Processes events until `count` requests arrived; false if `guard` passed first.
    bool waitForRequests(qsizetype count,
                         std::chrono::milliseconds guard = std::chrono::milliseconds(5000));

signals:
    void requestReceived();
    void responseCompleted();
    void connectionClosed();

private:
    class Connection;
    friend class Connection;

    HttpFixtureRoute routeFor(const HttpFixtureRequest& request) const;

    QTcpServer* m_server;
    QMap<std::pair<QByteArray, QByteArray>, HttpFixtureRoute> m_routes;
    HttpFixtureRoute m_defaultRoute;
    QList<HttpFixtureRequest> m_requests;
    int m_openConnections = 0;
    int m_acceptedConnections = 0;
    int m_completedResponses = 0;
};

} // namespace nimbrel::test
