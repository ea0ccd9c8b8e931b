#pragma once

#include "platform/Storage/Config.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace nimbrel {

class Scheduler;

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// What went wrong at the I/O boundary. An answer with any HTTP status, 4xx and 5xx
// included, is not an error here: the status is reported and the caller decides.
enum class HttpError {
    None,
    Timeout,    // no complete answer before the request's deadline
    TooLarge,   // the decoded answer (or its declared Content-Length) went over the size cap
    Network,    // connection, TLS, protocol or redirect failure; also a truncated body
    NoSuchHost, // the host's name could not be resolved (offline, or no such host)
    InvalidUrl, // not an absolute http(s) address with a host
    Cancelled,  // HttpClient::cancel()
    LocalFile,  // a file to upload could not be opened as a regular file
    Decoding,   // the body's content coding (gzip, deflate) is damaged, cut short or unknown
    FileWrite,  // a download could not be written to its temporary file or moved into place
    Rejected,   // a download arrived whole but its content check refused it
};

QString toString(HttpError error);

// Whether this machine has a network connection besides its loopback: some interface up and
// running with an address. Without one, any request to another machine fails.
bool hasNetworkConnection();

struct HttpRequest {
    // Absolute http or https address; build queries with HttpClient::withQuery().
    QUrl url;
    // Sent as given after our defaults, so a caller may replace the User-Agent.
    HttpHeaders headers;
    // Deadline for the whole exchange, connection to last byte, redirects included.
    std::chrono::milliseconds timeout{Config::kHttpTimeout};
    // Cap on the decoded body; exceeding it aborts the request with TooLarge.
    qint64 maxResponseBytes = Config::kHttpMaxResponseBytes;
};

struct HttpResponse {
    int status = 0; // 0 when no HTTP answer arrived
    HttpHeaders headers;
    QByteArray body; // empty whenever error is not None
    HttpError error = HttpError::None;
    QString errorText; // for logs; never shown to the user as is

    // A usable answer: no error and a 2xx status.
    bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
    // First header of that name, compared case-insensitively; empty when absent.
    QByteArray header(QByteArrayView name) const;
};

// One entry of a multipart/form-data upload: a plain field, or a file whose bytes are given
// or streamed from a local path (never loaded whole into memory).
struct HttpFormEntry {
    QString name;
    QString fileName;       // empty for a plain field (with filePath: the file's own name)
    QByteArray contentType; // empty: none sent for a field, application/octet-stream for a file
    QByteArray data;        // the bytes, unless filePath is set
    QString filePath;

    static HttpFormEntry field(QString name, QByteArray value);
    static HttpFormEntry fileBytes(QString name, QString fileName, QByteArray contentType,
                                   QByteArray bytes);
    static HttpFormEntry fileFromDisk(QString name, QString fileName, QByteArray contentType,
                                      QString path);
};

using HttpRequestId = quint64;

// A download streamed to a file. The body goes to a temporary file beside `destination`;
// only a 2xx answer that arrived whole (as long as its Content-Length said) and passes
// `accept` replaces the destination, by rename. Anything else removes the temporary and
// leaves the destination as it was. The request's maxResponseBytes caps the file.
struct HttpDownload {
    QString destination;
    // Looks at the finished temporary file (opened for reading at its start); false
    // rejects it. None accepts every body.
    std::function<bool(QIODevice& file)> accept;
};

// The one way the program talks to the web. Base addresses are settings the caller holds;
// this class only sees full URLs.
//
// Callback contract: every request's callback runs exactly once, on the client's thread,
// from the event loop: never inside get()/post()/postMultipart() and never inside Qt's
// network signal handlers, so a callback may start requests, cancel others or destroy the
// client. The one exception is cancel(), which runs the callback with Cancelled before it
// returns. Destroying the client aborts what is pending and runs no more callbacks.
class HttpClient final : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const HttpResponse&)>;
    // Bytes of the request body sent so far, and the body's total size.
    using ProgressCallback = std::function<void(qint64 sent, qint64 total)>;

    // Deadlines run on Scheduler::main(); the client must then live on the main thread.
    // A given scheduler must outlive the client.
    explicit HttpClient(QObject* parent = nullptr);
    HttpClient(Scheduler& scheduler, QObject* parent = nullptr);
    ~HttpClient() override;

    HttpRequestId get(const HttpRequest& request, Callback callback);
    HttpRequestId post(const HttpRequest& request, const QByteArray& body,
                       const QByteArray& contentType, Callback callback);
    // Upload progress reports come before the callback; after a complete upload the last
    // one has sent == total. `boundary`, when given and valid (1 to 70 of the characters
    // RFC 2046 allows, the space excepted), separates the entries and is announced unquoted
    // in the Content-Type header; otherwise Qt picks a random one.
    HttpRequestId postMultipart(const HttpRequest& request, const QList<HttpFormEntry>& entries,
                                ProgressCallback progress, Callback callback,
                                const QByteArray& boundary = {});

    static bool isValidBoundary(const QByteArray& boundary);

    // GET into a file (see HttpDownload). Progress reports (bytes received, total; the total
    // is -1 when the server did not say) come before the callback. The callback's response
    // has an empty body; ok() means the file is in place.
    HttpRequestId download(const HttpRequest& request, const HttpDownload& target,
                           ProgressCallback progress, Callback callback);

    // Aborts a pending request and runs its callback with Cancelled before returning.
    // Ids that are unknown or whose answer is already on its way are ignored, so the
    // callback still runs once.
    void cancel(HttpRequestId id);
    bool isPending(HttpRequestId id) const;
    // No request waits for its answer or for its callback to run: what a test waits for
    // before it checks that a late answer changed nothing.
    bool idle() const { return m_pending.empty() && m_delivering == 0; }

    // `base` with `items` appended to its query (an existing query is kept). Keys and
    // values are UTF-8 with everything outside the unreserved characters percent-encoded,
    // so '+', '&', '=', '/', '?' and '#' reach the server as data, never as syntax.
    static QUrl withQuery(QUrl base, const QList<std::pair<QString, QString>>& items);

    // "Nimbrel/<version>".
    static QByteArray userAgent();

private:
    struct Pending;

    HttpRequestId start(const char* method, const HttpRequest& request,
                        const std::function<QNetworkReply*(const QNetworkRequest&)>& send,
                        Callback callback, ProgressCallback progress);
    HttpRequestId failEarly(const char* method, const QUrl& url, HttpError error,
                            const QString& text, Callback callback);
    void onMetaData(HttpRequestId id);
    void onReadyRead(HttpRequestId id);
    void onFinished(HttpRequestId id);
    // Takes the request out of the table, stops its network work and posts its answer.
    void abortWith(HttpRequestId id, HttpError error, const QString& text);
    // Reads what arrived into the body, decoded; None, or TooLarge or Decoding with the
    // reason in `why`.
    HttpError drain(Pending& pending, QString& why);
    // A finished 2xx download: the temporary checked and moved into place.
    HttpError commitDownload(Pending& pending, QString& why);
    // Download mode: moves what drain() decoded from the body to the temporary file.
    HttpError spill(Pending& pending, QString& why);
    std::unique_ptr<Pending> take(HttpRequestId id);
    void deliverLater(std::unique_ptr<Pending> pending, HttpResponse response);
    static void logOutcome(const Pending& pending, const HttpResponse& response);

    Scheduler& m_scheduler;
    QNetworkAccessManager* m_manager;
    HttpRequestId m_nextId = 1;
    std::unordered_map<HttpRequestId, std::unique_ptr<Pending>> m_pending;
    int m_delivering = 0; // answers posted whose callbacks have not run yet
};

} // namespace nimbrel
