/*
 * Serves scripted HTTP answers on loopback from the Qt event loop and records the requests it
 * parses. The constructor listens, proves with a probe that the port can be reached, and then
 * wraps each accepted socket in a Connection. A Connection buffers bytes, cuts one request at a
 * time from the front, finds its route by method and path, records it and writes the answer at
 * once, after a delay or in chunks. Its busy flag holds back the next request until finish()
 * clears it or closes the connection. Recorded requests stay raw; their accessors decode on
 * demand.
 */
#include "tests/support/HttpFixtureServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest/QTest>

#include <stdexcept>

namespace nimbrel::test {
namespace {

// Checked while the blank line that ends the head is still missing; a longer buffer is answered
// with 431.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
// Compared with the declared Content-Length, so a larger claim gets 413 without waiting for the
// body.
constexpr qint64 kMaxBodyBytes = 256 * 1024 * 1024;

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    // A route may use a status not listed here; the status line still gets a phrase.
    default:
        return "Status";
    }
}

// The first match wins, whatever its case. An absent header and an empty one both come back empty.
QByteArray headerIn(const FixtureHeaders& headers, QByteArrayView name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The value of `param` in a header such as `form-data; name="a"; filename="b"`.
std::optional<QByteArray> headerParameter(const QByteArray& header, QByteArrayView param) {
    // Parameters start after a semicolon, so the leading value is skipped. In the example above,
    // the first semicolon is at 9 and '=' at 15; the value is the one byte at 17, and the search
    // goes on at 19, just past the closing quote.
    qsizetype pos = 0;
    while (pos < header.size()) {
        qsizetype semicolon = header.indexOf(';', pos);
        if (semicolon < 0)
            return std::nullopt;
        qsizetype start = semicolon + 1;
        while (start < header.size() && header[start] == ' ')
            ++start;
        const qsizetype eq = header.indexOf('=', start);
        if (eq < 0)
            return std::nullopt;
        const QByteArray key = header.mid(start, eq - start).trimmed();
        QByteArray value;
        qsizetype next;
        // A quoted value runs to the next quote, so it may hold semicolons; an unquoted one ends
        // at the next semicolon or at the end of the header.
        if (eq + 1 < header.size() && header[eq + 1] == '"') {
            const qsizetype close = header.indexOf('"', eq + 2);
            if (close < 0)
                return std::nullopt;
            value = header.mid(eq + 2, close - eq - 2);
            next = close + 1;
        } else {
            next = header.indexOf(';', eq);
            if (next < 0)
                next = header.size();
            value = header.mid(eq + 1, next - eq - 1).trimmed();
        }
        // The whole key is compared, so asking for "name" does not match "filename".
        if (key.compare(param, Qt::CaseInsensitive) == 0)
            return value;
        pos = next;
    }
    return std::nullopt;
}

} // namespace

HttpFixtureRoute HttpFixtureRoute::ok(QByteArray body, QByteArray contentType) {
    HttpFixtureRoute route;
    route.body = std::move(body);
    route.headers.append({"Content-Type", std::move(contentType)});
    return route;
}

HttpFixtureRoute HttpFixtureRoute::withStatus(int status, QByteArray body) {
    HttpFixtureRoute route;
    route.status = status;
    route.body = std::move(body);
    return route;
}

HttpFixtureRoute HttpFixtureRoute::redirect(int status, QByteArray location) {
    HttpFixtureRoute route;
    route.status = status;
    route.headers.append({"Location", std::move(location)});
    return route;
}

// Setting `raw`, even to an empty array, makes answer() ignore the status, headers and body of the
// route.
HttpFixtureRoute HttpFixtureRoute::rawAnswer(QByteArray bytes) {
    HttpFixtureRoute route;
    route.raw = std::move(bytes);
    return route;
}

QByteArray HttpFixtureRequest::path() const {
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray HttpFixtureRequest::rawQuery() const {
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

QList<std::pair<QString, QString>> HttpFixtureRequest::queryItems() const {
    QList<std::pair<QString, QString>> items;
    const QByteArray query = rawQuery();
    // Splitting an empty array gives one empty item, so without this return a target with no query
    // would report a nameless item.
    if (query.isEmpty())
        return items;
    for (const QByteArray& item : query.split('&')) {
        // Splitting comes before decoding, so an encoded %26 or %3D stays part of its key or
        // value. "a=b=c" gives "a" and "b=c"; a bare "a" gives an empty value.
        const qsizetype eq = item.indexOf('=');
        const QByteArray key = eq < 0 ? item : item.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

// The first of several equal keys wins. A key sent without a value gives an empty string, while a
// missing key gives nullopt.
std::optional<QString> HttpFixtureRequest::queryValue(const QString& key) const {
    for (const auto& [k, v] : queryItems()) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

QByteArray HttpFixtureRequest::header(QByteArrayView name) const {
    return headerIn(headers, name);
}

QList<HttpFixtureFormEntry> HttpFixtureRequest::formEntries() const {
    const QByteArray contentType = header("Content-Type");
    if (!contentType.toLower().startsWith("multipart/"))
        return {};
    // The boundary comes from the header as sent, not from the lowercased copy, because its case
    // matters when searching the body.
    const auto boundary = headerParameter(contentType, "boundary");
    if (!boundary || boundary->isEmpty())
        return {};

    // Every delimiter, the first included, is CRLF "--" boundary.
    const QByteArray data = "\r\n" + body;
    const QByteArray delimiter = "\r\n--" + *boundary;
    QList<HttpFixtureFormEntry> entries;
    qsizetype pos = data.indexOf(delimiter);
    while (pos >= 0) {
        qsizetype after = pos + delimiter.size();
        // Two dashes right after the boundary end the body. This is the one exit that returns the
        // collected entries; a body that breaks off earlier gives an empty list.
        if (data.mid(after, 2) == "--")
            return entries; // the closing delimiter
        const qsizetype lineEnd = data.indexOf("\r\n", after);
        if (lineEnd < 0)
            return {};
        const qsizetype headEnd = data.indexOf("\r\n\r\n", lineEnd);
        const qsizetype next = data.indexOf(delimiter, lineEnd);
        if (next < 0)
            return {};

        HttpFixtureFormEntry entry;
        qsizetype contentStart;
        // With no headers, the line break of the delimiter line is itself the first half of the
        // blank line.
        if (data.mid(lineEnd, 4) == "\r\n\r\n") {
            contentStart = lineEnd + 4; // an entry with no headers
        } else {
            // A blank line found beyond the next delimiter belongs to a later entry, so this
            // entry's headers never end and the body counts as malformed.
            if (headEnd < 0 || headEnd > next)
                return {};
            for (const QByteArray& line :
                 data.mid(lineEnd + 2, headEnd - lineEnd - 2).split('\n')) {
                // Splitting on LF leaves the CR of each CRLF at the end of the line.
                const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
                const qsizetype colon = trimmed.indexOf(':');
                if (colon > 0)
                    entry.headers.append(
                        {trimmed.left(colon).trimmed(), trimmed.mid(colon + 1).trimmed()});
            }
            contentStart = headEnd + 4;
        }
        // The delimiter includes the CRLF before its dashes, so that line break is not part of the
        // content: "abc" followed by CRLF and the boundary line gives "abc".
        entry.body = data.mid(contentStart, next - contentStart);
        entry.contentType = headerIn(entry.headers, "Content-Type");
        const QByteArray disposition = headerIn(entry.headers, "Content-Disposition");
        entry.name = QString::fromUtf8(headerParameter(disposition, "name").value_or(QByteArray()));
        // The flag tells an empty filename parameter from an absent one, which `fileName` alone
        // cannot.
        if (const auto fileName = headerParameter(disposition, "filename")) {
            entry.hasFileName = true;
            entry.fileName = QString::fromUtf8(*fileName);
        }
        entries.append(entry);
        // The delimiter that ended this entry also opens the next one.
        pos = next;
    }
    return {};
}

// One accepted connection: reads requests one after another, answers each as scripted.
class HttpFixtureServer::Connection final : public QObject {
public:
    Connection(HttpFixtureServer& server, QTcpSocket* socket)
        : QObject(&server), m_server(server), m_socket(socket) {
        // The server owns the connection and the connection owns the socket, so destroying the
        // server takes both along.
        m_socket->setParent(this);
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { readMore(); });
        connect(m_socket, &QTcpSocket::disconnected, this, [this] { closed(); });
        // Single shot, because sendChunk() restarts it for as long as bytes remain.
        m_streamTimer.setSingleShot(true);
        connect(&m_streamTimer, &QTimer::timeout, this, [this] { sendChunk(); });
    }

private:
    void readMore() {
        // One read may bring part of a request or several requests, so bytes collect here until
        // parseNext() can cut off a whole one.
        m_buffer += m_socket->readAll();
        parseNext();
    }

    void parseNext() {
        // Requests that arrive during an answer stay in the buffer, which keeps answers in the
        // order of their requests. After reject() the busy flag stays set, so nothing more is
        // parsed.
        if (m_busy || m_closed)
            return;
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (m_buffer.size() > kMaxHeadBytes)
                reject(431);
            return;
        }
        HttpFixtureRequest request;
        // The cut leaves out the blank line, so each line after the first must be a header; one
        // without a colon, or with nothing before it, is refused with 400.
        const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3) {
            reject(400);
            return;
        }
        request.method = requestLine[0];
        request.target = requestLine[1];
        request.version = requestLine[2];
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) {
                reject(400);
                return;
            }
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        if (!request.header("Transfer-Encoding").isEmpty()) {
            reject(501); // only Content-Length bodies are understood here
            return;
        }
        qint64 length = 0;
        // Without a Content-Length the body is empty, and the bytes after the head belong to the
        // next request.
        if (const QByteArray value = request.header("Content-Length"); !value.isEmpty()) {
            bool valid = false;
            length = value.toLongLong(&valid);
            if (!valid || length < 0) {
                reject(400);
                return;
            }
            if (length > kMaxBodyBytes) {
                reject(413);
                return;
            }
        }
        const qsizetype bodyStart = headEnd + 4;
        // Nothing has been removed from the buffer yet, so the head is parsed again when more
        // bytes arrive. With the blank line found at 50 and a length of 10, the body starts at 54
        // and the buffer must hold 64 bytes.
        if (m_buffer.size() - bodyStart < length)
            return; // wait for the rest of the body
        request.body = m_buffer.mid(bodyStart, length);
        m_buffer.remove(0, bodyStart + length);

        const QByteArray connection = request.header("Connection").toLower();
        // HTTP/1.1 stays open unless the client asks to close; other versions close unless it asks
        // for keep-alive.
        m_keepAlive =
            request.version == "HTTP/1.1" ? connection != "close" : connection == "keep-alive";
        const bool isHead = request.method == "HEAD";
        // The route is copied before the request is moved into the record and before the signal,
        // so a slot that changes the routes affects later requests, not this one.
        const HttpFixtureRoute route = m_server.routeFor(request);
        m_server.m_requests.append(std::move(request));
        // Set before the signal: a slot that runs an event loop could otherwise let this
        // connection start on its next request.
        m_busy = true;
        emit m_server.requestReceived();

        if (route.delay.count() > 0) {
            // The lambda keeps its own copy of the route, and the connection as context cancels
            // the call if it is destroyed first.
            QTimer::singleShot(route.delay, this, [this, route, isHead] { answer(route, isHead); });
        } else {
            answer(route, isHead);
        }
    }

    void answer(const HttpFixtureRoute& route, bool isHead) {
        // The client may have gone during the delay, while deletion of this object is still
        // pending.
        if (m_closed)
            return;
        if (route.dropConnection) {
            // Skips finish(), so the answer is not counted as completed.
            m_socket->abort();
            return;
        }
        if (route.raw) {
            m_socket->write(*route.raw);
            finish(true);
            return;
        }
        // Without a length, or with one that may not match the body, the client could not tell
        // where a following answer starts, so the connection has to close.
        const bool closeAfter =
            !m_keepAlive || route.omitContentLength || route.declaredContentLength.has_value();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' +
                          reasonPhrase(route.status) + "\r\n";
        if (!route.omitContentLength) {
            head += "Content-Length: " +
                    QByteArray::number(route.declaredContentLength.value_or(route.body.size())) +
                    "\r\n";
        }
        head += closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
        for (const auto& [name, value] : route.headers)
            head += name + ": " + value + "\r\n";
        head += "\r\n";
        m_socket->write(head);

        // An answer to HEAD keeps the headers, including the length of the body, but sends no
        // body.
        const QByteArray body = isHead ? QByteArray() : route.body;
        if (route.chunkSize <= 0 || body.isEmpty()) {
            m_socket->write(body);
            finish(closeAfter);
            return;
        }
        // The stream state lives in members because the later chunks are sent from timer calls.
        m_stream = body;
        m_streamSent = 0;
        m_streamChunk = route.chunkSize;
        m_streamCloseAfter = closeAfter;
        m_streamTimer.setInterval(route.chunkInterval);
        sendChunk();
    }

    void sendChunk() {
        // mid() clips the last piece: 10 bytes in chunks of 4 go out as 4, 4 and 2, with
        // `m_streamSent` ending at 12. The first chunk goes at once, so the interval falls only
        // between chunks.
        m_socket->write(m_stream.mid(m_streamSent, m_streamChunk));
        m_streamSent += m_streamChunk;
        if (m_streamSent < m_stream.size()) {
            m_streamTimer.start();
            return;
        }
        m_streamTimer.stop();
        m_stream.clear();
        finish(m_streamCloseAfter);
    }

    void finish(bool closeAfter) {
        ++m_server.m_completedResponses;
        emit m_server.responseCompleted();
        if (closeAfter) {
            // Bytes still waiting in the socket are written before it closes, unlike with abort().
            m_socket->disconnectFromHost();
            return;
        }
        m_busy = false;
        // The next request may already wait in the buffer.
        QTimer::singleShot(0, this, [this] { parseNext(); });
    }

    // Refuses a request that cannot be parsed or is not supported. It is neither recorded nor
    // counted, and the connection ends, since the start of a following request is unknown.
    void reject(int status) {
        m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        m_busy = true;
        m_socket->disconnectFromHost();
    }

    void closed() {
        if (m_closed)
            return;
        // Makes sure the open count drops once per connection, and stops a delayed answer from
        // writing.
        m_closed = true;
        m_streamTimer.stop();
        --m_server.m_openConnections;
        emit m_server.connectionClosed();
        // Deletion is deferred because this runs inside a signal of the socket, which this object
        // owns.
        deleteLater();
    }

    HttpFixtureServer& m_server;
    QTcpSocket* m_socket;
    QByteArray m_buffer;
    bool m_busy = false;
    bool m_keepAlive = true;
    bool m_closed = false;
    // The body being streamed slowly, if any.
    QByteArray m_stream;
    qsizetype m_streamSent = 0;
    qsizetype m_streamChunk = 0;
    bool m_streamCloseAfter = false;
    QTimer m_streamTimer;
};

HttpFixtureServer::HttpFixtureServer(QObject* parent)
    : QObject(parent), m_server(new QTcpServer(this)),
      m_defaultRoute(HttpFixtureRoute::withStatus(404, "no route")) {
    // A fixture that cannot serve (no loopback in a sandbox, say) fails its test here, where
    // GoogleTest catches the exception and runs no more of the test, rather than later on
    // requests that never arrive. Reaching it once proves it: a loopback that is down still
    // lets a server listen.
    const auto cannot = [this](const char* what, const QString& why) {
        throw std::runtime_error(std::string("the HTTP fixture cannot ") + what +
                                 " on 127.0.0.1: " + why.toStdString());
    };
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        cannot("listen", m_server->errorString());
    {
        // The waits below block without an event loop, so the check works inside the constructor.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_server->serverPort());
        if (!probe.waitForConnected(10000))
            cannot("be reached", probe.errorString());
        if (!m_server->waitForNewConnection(10000))
            cannot("be reached", m_server->errorString());
        // Takes the probe out of the queue before newConnection is connected, so it is neither
        // served nor counted.
        delete m_server->nextPendingConnection();
    }
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting sockets, so the queue is emptied.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            ++m_acceptedConnections;
            ++m_openConnections;
            new Connection(*this, socket);
        }
    });
}

HttpFixtureServer::~HttpFixtureServer() = default;

bool HttpFixtureServer::isListening() const {
    return m_server->isListening();
}

QUrl HttpFixtureServer::baseUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server->serverPort());
    return url;
}

QUrl HttpFixtureServer::url(const QString& path) const {
    QUrl url = baseUrl();
    url.setPath(path);
    return url;
}

void HttpFixtureServer::route(const QByteArray& method, const QByteArray& path,
                              HttpFixtureRoute answer) {
    // A second route for the same method and path replaces the first.
    m_routes.insert({method, path}, std::move(answer));
}

void HttpFixtureServer::setDefaultRoute(HttpFixtureRoute answer) {
    m_defaultRoute = std::move(answer);
}

HttpFixtureRoute HttpFixtureServer::routeFor(const HttpFixtureRequest& request) const {
    // The query plays no part in the match, so "/a?x=1" finds the route for "/a". The method must
    // match in case.
    return m_routes.value({request.method, request.path()}, m_defaultRoute);
}

bool HttpFixtureServer::waitForRequests(qsizetype count, std::chrono::milliseconds guard) {
    // Counts the requests recorded since the last clearRequests(), so it can succeed without
    // waiting.
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, int(guard.count()));
}

} // namespace nimbrel::test
