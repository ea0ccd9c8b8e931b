/*
 * Runs GETs, POSTs, form uploads and downloads to disk over Qt's network stack, with a deadline, a
 * size cap and its own body decoding. The public request methods lead to start, which sends the
 * request and files a Pending in m_pending under a fresh id, or to failEarly when the input is
 * refused. Qt's signals look that id up: onMetaData checks the declared size, onReadyRead drains
 * bytes into memory or, through spill, into a temporary file, and onFinished settles the outcome.
 * take removes the entry, so a second outcome for the same id finds nothing, and deliverLater
 * posts the answer to the event loop.
 */
#include "platform/Http/HttpClient.h"

#include "platform/Http/BodyDecoder.h"
#include "platform/Storage/WrittenFolders.h"
#include "platform/Time/Scheduler.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nimbrel {

Q_LOGGING_CATEGORY(lcHttp, "nimbrel.http")

namespace {

// How much Qt may hold for us between two reads: what bounds memory above the cap.
constexpr qint64 kReadChunk = 64 * 1024;
// A download's write-back to disk is started after each this many bytes.
constexpr qint64 kWritebackStep = 4 * 1024 * 1024;
// A sixth redirect makes Qt fail the reply with TooManyRedirectsError, which isHttpStatusError
// does not list, so the caller gets HttpError::Network.
constexpr int kMaxRedirects = 5;

// QUrl keeps the scheme in lower case, so plain comparisons are enough. The host test also turns
// away addresses that parse as valid but name no server.
bool isSupportedUrl(const QUrl& url) {
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Host and path only: queries and headers may carry keys, so they never reach the log.
QString describe(const QUrl& url) {
    QString text = url.host();
    // port() is -1 when the address names none, so a default port is not printed. A user name or
    // password in the address is left out too, because the text starts from host() and not
    // authority().
    if (url.port() != -1)
        text += QLatin1Char(':') + QString::number(url.port());
    return text + url.path();
}

// Qt reports 4xx and 5xx answers as reply errors; here they are statuses.
bool isHttpStatusError(QNetworkReply::NetworkError error) {
    // A 404 answer reaches onFinished as ContentNotFoundError with status 404, and listing it here
    // lets it through as an ordinary response. An error kind absent from this list ends as a
    // failed request, even if a status had arrived.
    switch (error) {
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

QString networkErrorText(const QNetworkReply& reply) {
    // The enum's key, such as ConnectionRefusedError, comes first because it does not change with
    // the wording or translation of Qt's message. A value without a key gives null, which
    // fromLatin1 turns into an empty string.
    QString text = QString::fromLatin1(
        QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply.error()));
    // Some of Qt's messages quote the full address, query included.
    const QString detail = reply.errorString();
    if (!detail.isEmpty() && !detail.contains(QLatin1String("://")))
        text += QLatin1String(": ") + detail;
    return text;
}

// As browsers do for form data: the name stays readable, but a quote or line break in it
// cannot end the quoted string or the header.
QByteArray quotedFormValue(const QString& value) {
    QByteArray out;
    const QByteArray utf8 = value.toUtf8();
    out.reserve(utf8.size() + 2);
    out += '"';
    // Going byte by byte cannot damage a character: in UTF-8 the bytes of a multi-byte character
    // are all 0x80 or above, so none can match a quote, CR or LF. The value a"b comes out as
    // "a%22b".
    for (const char c : utf8) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    out += '"';
    return out;
}

// Used on content types the caller supplies: a CR or LF left in a header value would end the line,
// and the rest would be read as another header.
QByteArray withoutLineBreaks(QByteArray value) {
    value.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return value;
}

} // namespace

QString toString(HttpError error) {
    // There is no default label, so compilers can warn when an enumerator is added without its
    // name here. The return after the switch is for values outside the enum.
    switch (error) {
    case HttpError::None:
        return QStringLiteral("None");
    case HttpError::Timeout:
        return QStringLiteral("Timeout");
    case HttpError::TooLarge:
        return QStringLiteral("TooLarge");
    case HttpError::Network:
        return QStringLiteral("Network");
    case HttpError::NoSuchHost:
        return QStringLiteral("NoSuchHost");
    case HttpError::InvalidUrl:
        return QStringLiteral("InvalidUrl");
    case HttpError::Cancelled:
        return QStringLiteral("Cancelled");
    case HttpError::LocalFile:
        return QStringLiteral("LocalFile");
    case HttpError::FileWrite:
        return QStringLiteral("FileWrite");
    case HttpError::Rejected:
        return QStringLiteral("Rejected");
    case HttpError::Decoding:
        return QStringLiteral("Decoding");
    }
    return QStringLiteral("Unknown");
}

bool hasNetworkConnection() {
    // Reads the local interfaces and sends nothing, so true does not mean that a given host can be
    // reached: a local network without internet access, or a virtual interface with an address,
    // counts as well.
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    return std::any_of(interfaces.cbegin(), interfaces.cend(), [](const QNetworkInterface& i) {
        const auto flags = i.flags();
        return !(flags & QNetworkInterface::IsLoopBack) && (flags & QNetworkInterface::IsUp) &&
               (flags & QNetworkInterface::IsRunning) && !i.addressEntries().isEmpty();
    });
}

QByteArray HttpResponse::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    // A header that is absent and one sent with an empty value look the same to the caller.
    return {};
}

// fileName and filePath stay empty, which is how postMultipart recognises a plain field and leaves
// out the filename.
HttpFormEntry HttpFormEntry::field(QString name, QByteArray value) {
    HttpFormEntry entry;
    entry.name = std::move(name);
    entry.data = std::move(value);
    return entry;
}

// The non-empty fileName is what makes postMultipart treat these bytes as a file; with an empty
// one the entry goes out as a plain field.
HttpFormEntry HttpFormEntry::fileBytes(QString name, QString fileName, QByteArray contentType,
                                       QByteArray bytes) {
    HttpFormEntry entry;
    entry.name = std::move(name);
    entry.fileName = std::move(fileName);
    entry.contentType = std::move(contentType);
    entry.data = std::move(bytes);
    return entry;
}

// The file is not touched here. postMultipart opens it when the upload starts, and a failure then
// comes back as HttpError::LocalFile through the request's callback.
HttpFormEntry HttpFormEntry::fileFromDisk(QString name, QString fileName, QByteArray contentType,
                                          QString path) {
    HttpFormEntry entry;
    entry.name = std::move(name);
    entry.fileName = std::move(fileName);
    entry.contentType = std::move(contentType);
    entry.filePath = std::move(path);
    return entry;
}

// All the state of one request. m_pending owns it while the request runs; take() then passes
// ownership to whoever reports the outcome, and destroying it also removes a temporary file that
// was not committed.
struct HttpClient::Pending {
    HttpRequestId id = 0;
    QByteArray method;
    QUrl url;
    std::chrono::milliseconds timeout{0};
    // Applied separately to the bytes off the wire, to the decoded body in memory and to the bytes
    // written to a download's file.
    qint64 cap = 0;
    // Null for a request that failed before it was sent, so code that can meet such a request
    // tests it first.
    QPointer<QNetworkReply> reply;
    Callback callback;
    // Shared with queued progress reports, which are dropped once a cancel destroyed it.
    std::shared_ptr<ProgressCallback> progress;
    ScopedTask deadline;
    QByteArray body;
    // The body as it came off the wire, before its content coding is undone; also capped,
    // for a coded stream that never yields a byte.
    qint64 wireBytes = 0;
    // Needed because a null decoder has two meanings: the Content-Encoding has not been looked at
    // yet, or the body is plain.
    bool codingKnown = false;
    std::unique_ptr<BodyDecoder> decoder;
    // Download mode: the temporary file the body streams to (removed unless committed),
    // where it goes, and its content check.
    std::unique_ptr<QTemporaryFile> sink;
    QString destination;
    std::function<bool(QIODevice&)> accept;
    // Decoded bytes handed to the file so far. The body is emptied after each write, so its own
    // size cannot serve as the total.
    qint64 sinkBytes = 0;
    qint64 writebackFrom = 0; // the first byte whose write-back has not been started
};

HttpClient::HttpClient(QObject* parent) : HttpClient(Scheduler::main(), parent) {}

HttpClient::HttpClient(Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_manager(new QNetworkAccessManager(this)) {
    // This policy follows a redirect from http to https but not the other way, so a request begun
    // over TLS does not continue in clear text.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpClient::~HttpClient() {
    // The table is emptied before the replies are aborted, and each reply is disconnected first,
    // because abort() emits finished at once and must not reach a half-destroyed client. Answers
    // already posted are dropped with this object, since Qt discards the events queued for a
    // destroyed receiver.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [id, p] : pending) {
        if (p->reply) {
            QObject::disconnect(p->reply, nullptr, this, nullptr);
            p->reply->abort();
        }
    }
}

QByteArray HttpClient::userAgent() {
    QString version = QCoreApplication::applicationVersion();
    // The build's version stands in when the application has set none. The macro must be a string
    // literal, as QStringLiteral accepts nothing else.
    if (version.isEmpty())
        version = QStringLiteral(NIMBREL_VERSION);
    return "Nimbrel/" + version.toUtf8();
}

QUrl HttpClient::withQuery(QUrl base, const QList<std::pair<QString, QString>>& items) {
    // The query is put together as encoded ASCII, so toLatin1 loses nothing. Adding the item q
    // with the value "c++ & d" to the query a=1 gives a=1&q=c%2B%2B%20%26%20d.
    QByteArray query = base.query(QUrl::FullyEncoded).toLatin1();
    for (const auto& [key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        // With no exclusions, toPercentEncoding leaves exactly the unreserved characters.
        query += key.toUtf8().toPercentEncoding();
        query += '=';
        query += value.toUtf8().toPercentEncoding();
    }
    // The text is already encoded, so strict mode takes it as it is; the tolerant mode would try
    // to correct percent signs.
    base.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return base;
}

HttpRequestId HttpClient::get(const HttpRequest& request, Callback callback) {
    return start("GET", request, [this](const QNetworkRequest& r) { return m_manager->get(r); },
                 std::move(callback), {});
}

HttpRequestId HttpClient::post(const HttpRequest& request, const QByteArray& body,
                               const QByteArray& contentType, Callback callback) {
    // The type goes to the front of the list because start applies the headers in order and a
    // later one replaces an earlier one of the same name. With contentType "application/json" and
    // a Content-Type of "text/plain" in the request's own headers, "text/plain" is sent.
    HttpRequest withType = request;
    if (!contentType.isEmpty())
        withType.headers.prepend({"Content-Type", withoutLineBreaks(contentType)});
    // start calls the lambda before it returns, so holding body by reference is enough here. A
    // change that sent the request later would need a copy.
    return start("POST", withType,
                 [this, &body](const QNetworkRequest& r) { return m_manager->post(r, body); },
                 std::move(callback), {});
}

bool HttpClient::isValidBoundary(const QByteArray& boundary) {
    // RFC 2046's characters without the space, which would need quoting in the header.
    if (boundary.isEmpty() || boundary.size() > 70)
        return false;
    static const QByteArray allowed("'()+_,-./:=?");
    // The boundary goes into the Content-Type header unquoted, so this test is also what keeps
    // quotes, semicolons and line breaks out of that header.
    return std::all_of(boundary.begin(), boundary.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               allowed.contains(c);
    });
}

HttpRequestId HttpClient::postMultipart(const HttpRequest& request,
                                        const QList<HttpFormEntry>& entries,
                                        ProgressCallback progress, Callback callback,
                                        const QByteArray& boundary) {
    // Tested before the entries are built, so that a refused address opens no files.
    if (!isSupportedUrl(request.url))
        return failEarly("POST", request.url, HttpError::InvalidUrl,
                         QStringLiteral("not an absolute http(s) address"), std::move(callback));

    // The files opened below are children of this object, so returning early on an unreadable
    // entry also closes those opened before it.
    auto multi = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    HttpRequest withBoundary = request;
    if (isValidBoundary(boundary)) {
        multi->setBoundary(boundary);
        // Given by us, Qt announces it as it is instead of its own quoted one.
        withBoundary.headers.prepend({"Content-Type", "multipart/form-data; boundary=" + boundary});
    }
    for (const HttpFormEntry& entry : entries) {
        // Either a name or a path makes the entry a file, which decides whether a filename is
        // announced and whether a missing content type gets a default.
        const bool isFile = !entry.fileName.isEmpty() || !entry.filePath.isEmpty();
        QByteArray disposition = "form-data; name=" + quotedFormValue(entry.name);
        QHttpPart wireEntry;
        if (isFile) {
            const QString fileName =
                entry.fileName.isEmpty() ? QFileInfo(entry.filePath).fileName() : entry.fileName;
            disposition += "; filename=" + quotedFormValue(fileName);
        }
        wireEntry.setRawHeader("Content-Disposition", disposition);
        QByteArray contentType = withoutLineBreaks(entry.contentType);
        if (contentType.isEmpty() && isFile)
            contentType = "application/octet-stream";
        if (!contentType.isEmpty())
            wireEntry.setRawHeader("Content-Type", contentType);
        if (!entry.filePath.isEmpty()) {
            auto* file = new QFile(entry.filePath, multi.get());
            // The isFile test runs first, so a directory is refused and a named pipe is never
            // opened, which could block this thread until a writer appears.
            if (!QFileInfo(entry.filePath).isFile() || !file->open(QIODevice::ReadOnly)) {
                return failEarly(
                    "POST", request.url, HttpError::LocalFile,
                    QStringLiteral("cannot read the file for entry \"%1\"").arg(entry.name),
                    std::move(callback));
            }
            wireEntry.setBodyDevice(file);
        } else {
            wireEntry.setBody(entry.data);
        }
        multi->append(wireEntry);
    }

    return start(
        "POST", withBoundary,
        [this, &multi](const QNetworkRequest& r) {
            // Ownership passes on after post() has returned a reply to take it; until then the
            // unique_ptr still frees the entries and their files.
            QNetworkReply* reply = m_manager->post(r, multi.get());
            // The entries are read while the body is sent, so they live as long as the reply.
            multi.release()->setParent(reply);
            return reply;
        },
        std::move(callback), std::move(progress));
}

HttpRequestId HttpClient::download(const HttpRequest& request, const HttpDownload& target,
                                   ProgressCallback progress, Callback callback) {
    // The name extends the destination's, so both are in the same folder and thus normally on one
    // file system, which the rename in commitDownload needs. No file is created until open().
    auto sink =
        std::make_unique<QTemporaryFile>(target.destination + QStringLiteral(".nbtmp-XXXXXX"));
    if (!isSupportedUrl(request.url))
        return failEarly("GET", request.url, HttpError::InvalidUrl,
                         QStringLiteral("not an absolute http(s) address"), std::move(callback));
    // The temporary is named, listed and locked as the atomic writer's are, so a later start
    // removes what a kill mid-download leaves, and never one still being written.
    if (!target.destination.isEmpty())
        atomic::noteWrittenFolder(
            QFile::encodeName(QFileInfo(target.destination).absolutePath()).toStdString());
    if (target.destination.isEmpty() || !sink->open())
        return failEarly("GET", request.url, HttpError::FileWrite,
                         QStringLiteral("cannot create the temporary file"), std::move(callback));
    ::flock(sink->handle(), LOCK_EX | LOCK_NB);
    // No progress callback is passed, because start would connect it to uploadProgress; the
    // download's own is connected below. The sink is attached right after start returns, before
    // the event loop brings any data, so drain finds it in place from the first byte.
    const HttpRequestId id =
        start("GET", request, [this](const QNetworkRequest& r) { return m_manager->get(r); },
              std::move(callback), {});
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return id;
    Pending& p = *it->second;
    p.sink = std::move(sink);
    p.destination = target.destination;
    p.accept = target.accept;
    if (progress) {
        p.progress = std::make_shared<ProgressCallback>(std::move(progress));
        // The handler holds a weak pointer, so the connection does not keep the callback alive
        // longer than its Pending. Reports and the final answer are posted to the same object, and
        // Qt delivers these in posting order, so reports come first.
        std::weak_ptr<ProgressCallback> weak = p.progress;
        connect(p.reply, &QNetworkReply::downloadProgress, this,
                [this, weak](qint64 received, qint64 total) {
                    QMetaObject::invokeMethod(
                        this,
                        [weak, received, total] {
                            if (auto progress = weak.lock())
                                (*progress)(received, total);
                        },
                        Qt::QueuedConnection);
                });
    }
    return id;
}

HttpRequestId HttpClient::start(const char* method, const HttpRequest& request,
                                const std::function<QNetworkReply*(const QNetworkRequest&)>& send,
                                Callback callback, ProgressCallback progress) {
    if (!isSupportedUrl(request.url))
        return failEarly(method, request.url, HttpError::InvalidUrl,
                         QStringLiteral("not an absolute http(s) address"), std::move(callback));

    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::NoLessSafeRedirectPolicy);
    networkRequest.setMaximumRedirectsAllowed(kMaxRedirects);
    networkRequest.setRawHeader("User-Agent", userAgent());
    // Asking for the codings ourselves keeps Qt from decoding the body on its own, which
    // applies no cap to what a small coded body expands to and reports a damaged stream as
    // an empty answer. The decoder here does both right.
    networkRequest.setRawHeader("Accept-Encoding", "gzip, deflate");
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    auto pending = std::make_unique<Pending>();
    const HttpRequestId id = m_nextId++;
    pending->id = id;
    pending->method = method;
    pending->url = request.url;
    pending->timeout = request.timeout;
    // A negative cap becomes 0, which refuses any answer with a body. The upper bound stays one
    // below the maximum so that "cap plus one byte" can be computed without overflow.
    pending->cap =
        std::clamp<qint64>(request.maxResponseBytes, 0, std::numeric_limits<qint64>::max() - 1);
    pending->callback = std::move(callback);
    if (progress)
        pending->progress = std::make_shared<ProgressCallback>(std::move(progress));

    QNetworkReply* reply = send(networkRequest);
    // With this limit Qt stops reading from the socket once the buffer is full, which slows the
    // sender down instead of letting memory grow.
    reply->setReadBufferSize(kReadChunk);
    pending->reply = reply;

    // The handlers carry the id and not a pointer to the Pending, so one that runs after take()
    // finds no entry and returns.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, id] { onMetaData(id); });
    connect(reply, &QNetworkReply::readyRead, this, [this, id] { onReadyRead(id); });
    connect(reply, &QNetworkReply::finished, this, [this, id] { onFinished(id); });
    if (pending->progress) {
        std::weak_ptr<ProgressCallback> weak = pending->progress;
        connect(reply, &QNetworkReply::uploadProgress, this,
                [this, weak](qint64 sent, qint64 total) {
                    // Qt reports (0, 0) when it knows nothing; that is no progress.
                    if (total <= 0)
                        return;
                    QMetaObject::invokeMethod(
                        this,
                        [weak, sent, total] {
                            if (auto progress = weak.lock())
                                (*progress)(sent, total);
                        },
                        Qt::QueuedConnection);
                });
    }
    // The time runs from here and arriving bytes do not extend it, so an answer that trickles in
    // steadily is cut off too.
    pending->deadline = ScopedTask(m_scheduler, m_scheduler.after(request.timeout, [this, id] {
        auto it = m_pending.find(id);
        if (it == m_pending.end())
            return;
        abortWith(
            id, HttpError::Timeout,
            QStringLiteral("no complete answer within %1 ms").arg(it->second->timeout.count()));
    }));
    // Filed last, when the reply and the deadline are set, because the handlers reach the request
    // through this table.
    m_pending.emplace(id, std::move(pending));
    return id;
}

// This Pending never enters m_pending, so isPending() is false for its id and cancel() ignores it,
// yet the caller still gets a fresh id and its callback from the event loop, as for a request that
// was sent.
HttpRequestId HttpClient::failEarly(const char* method, const QUrl& url, HttpError error,
                                    const QString& text, Callback callback) {
    auto pending = std::make_unique<Pending>();
    pending->id = m_nextId++;
    pending->method = method;
    pending->url = url;
    pending->callback = std::move(callback);
    const HttpRequestId id = pending->id;
    HttpResponse response;
    response.error = error;
    response.errorText = text;
    deliverLater(std::move(pending), std::move(response));
    return id;
}

void HttpClient::onMetaData(HttpRequestId id) {
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    Pending& p = *it->second;
    bool known = false;
    const qint64 declared =
        p.reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // Stops an oversized answer before its body is read: with a cap of 1000, a declared 1200 ends
    // here. Without a usable Content-Length, known stays false and the counting in drain does the
    // work.
    if (known && declared > p.cap) {
        abortWith(id, HttpError::TooLarge,
                  QStringLiteral("declared %1 bytes, cap %2").arg(declared).arg(p.cap));
    }
}

void HttpClient::onReadyRead(HttpRequestId id) {
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    QString why;
    // abortWith is called here and not in drain, which still uses the Pending when it finds the
    // error.
    if (const HttpError error = drain(*it->second, why); error != HttpError::None)
        abortWith(id, error, why);
}

HttpError HttpClient::drain(Pending& p, QString& why) {
    // The decoder is chosen once, at the first body byte, when the headers have arrived. An answer
    // without a body never gets one, whatever coding it names.
    if (!p.codingKnown && p.reply->bytesAvailable() > 0) {
        p.codingKnown = true;
        bool supported = true;
        const QByteArray coding = p.reply->rawHeader("Content-Encoding");
        p.decoder = BodyDecoder::forEncoding(coding, &supported);
        if (!supported) {
            // The coding is text from the server, so no more than 40 bytes of it go into the error
            // and the log.
            why = QStringLiteral("unsupported content coding \"%1\"")
                      .arg(QString::fromLatin1(coding.left(40)));
            return HttpError::Decoding;
        }
    }
    // At most one byte past the cap is kept: enough to know it was exceeded.
    while (p.reply->bytesAvailable() > 0) {
        const QByteArray chunk = p.reply->read(std::min(kReadChunk, p.reply->bytesAvailable()));
        p.wireBytes += chunk.size();
        // Counted before decoding or storing. With a cap of 100000, a first chunk of 65536 bytes
        // passes, and a second of the same size brings the count to 131072 and ends the request.
        if (p.wireBytes > p.cap) {
            why = QStringLiteral("more than %1 bytes").arg(p.cap);
            return HttpError::TooLarge;
        }
        if (!p.decoder) {
            p.body += chunk;
            continue;
        }
        // The cap goes along because the output can be far larger than the chunk; the decoder has
        // to stop in the middle of one.
        switch (p.decoder->feed(chunk, p.body, p.cap)) {
        case BodyDecoder::Status::Ok:
            break;
        case BodyDecoder::Status::TooLarge:
            why = p.decoder->errorText();
            return HttpError::TooLarge;
        case BodyDecoder::Status::Broken:
            why = p.decoder->errorText();
            return HttpError::Decoding;
        }
    }
    // Runs after each batch, so a download's memory use stays near one batch and does not grow
    // with the file.
    return spill(p, why);
}

HttpError HttpClient::spill(Pending& p, QString& why) {
    // An ordinary request has no sink and keeps its body in memory until onFinished moves it into
    // the response.
    if (!p.sink || p.body.isEmpty())
        return HttpError::None;
    // Only a successful answer's body is worth keeping; an error page is dropped as it comes.
    const int status = p.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300) {
        p.body.clear();
        return HttpError::None;
    }
    // Tested before the write, so the file never passes the cap. With a cap of 1000, pieces of 600
    // and then 500 bytes raise the total to 1100, and the second is not written.
    p.sinkBytes += p.body.size();
    if (p.sinkBytes > p.cap) {
        why = QStringLiteral("more than %1 bytes").arg(p.cap);
        return HttpError::TooLarge;
    }
    if (p.sink->write(p.body) != p.body.size()) {
        why = QStringLiteral("write: ") + p.sink->errorString();
        return HttpError::FileWrite;
    }
    p.body.clear();
    // The final fsync runs on this thread; left to the end, a large download's whole body
    // would be written out then and stall the island. So the kernel is asked to start
    // writing each few megabytes as they arrive (without waiting for it), which leaves the
    // final fsync little to do.
    if (p.sinkBytes - p.writebackFrom >= kWritebackStep && p.sink->flush()) {
        ::sync_file_range(p.sink->handle(), p.writebackFrom, p.sinkBytes - p.writebackFrom,
                          SYNC_FILE_RANGE_WRITE);
        // The next range starts where this one ended. If the total first passes the 4194304-byte
        // step at 4200000, bytes 0 to 4199999 are started now and the next range begins at
        // 4200000. The flush comes first because the kernel cannot write what is still in Qt's
        // buffer.
        p.writebackFrom = p.sinkBytes;
    }
    return HttpError::None;
}

// The order matters: length, disk, content check and then rename, so the destination changes after
// everything that can refuse the body. Any earlier return leaves auto-remove on, and the temporary
// goes away with the Pending.
HttpError HttpClient::commitDownload(Pending& p, QString& why) {
    QTemporaryFile& file = *p.sink;
    bool known = false;
    const qint64 declared =
        p.reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // A body cut short on a connection that closed reads as complete to Qt; the length the
    // server announced tells. It counts the bytes on the wire, so only for a plain body.
    if (known && !p.decoder && p.wireBytes != declared) {
        why = QStringLiteral("%1 of the %2 announced bytes arrived").arg(p.wireBytes).arg(declared);
        return HttpError::Network;
    }
    // flush moves Qt's buffer to the kernel and fsync moves the kernel's to the disk. Renaming
    // before that could leave the destination's name on an incomplete file after a power loss.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        why = QStringLiteral("flush: ") + file.errorString();
        return HttpError::FileWrite;
    }
    if (p.accept) {
        // Writing left the position at the end, so without the seek the check would find nothing
        // to read.
        if (!file.seek(0)) {
            why = QStringLiteral("seek: ") + file.errorString();
            return HttpError::FileWrite;
        }
        if (!p.accept(file)) {
            why = QStringLiteral("the content check refused the body");
            return HttpError::Rejected;
        }
    }
    file.close();
    // rename() replaces an existing destination in one step, so a reader sees either the old file
    // or the whole new one.
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(p.destination).constData()) != 0) {
        why = QStringLiteral("rename: ") + QString::fromLocal8Bit(std::strerror(errno));
        return HttpError::FileWrite;
    }
    // Turned off after the rename has succeeded, so that a failed rename still removes the
    // temporary.
    file.setAutoRemove(false);
    return HttpError::None;
}

void HttpClient::onFinished(HttpRequestId id) {
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    Pending& p = *it->second;
    QNetworkReply& reply = *p.reply;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply.error();

    // A status alone does not make an answer: a connection lost after a 200 header has status 200
    // but an error outside the HTTP list, and fails here. The status must be above 0 because some
    // listed errors can also occur without any answer.
    if (error != QNetworkReply::NoError && !(status > 0 && isHttpStatusError(error))) {
        abortWith(id,
                  error == QNetworkReply::HostNotFoundError ? HttpError::NoSuchHost
                                                            : HttpError::Network,
                  networkErrorText(reply));
        return;
    }
    QString why;
    // The reply can finish with bytes still in its buffer, so the rest is read before the body
    // counts as complete. After abortWith the request belongs to its posted answer, hence the
    // return after each call.
    if (const HttpError failed = drain(p, why); failed != HttpError::None) {
        abortWith(id, failed, why);
        return;
    }
    // Feeding cannot tell a stream that ended early from one still arriving; finish() can, now
    // that no more bytes will come.
    if (p.decoder && p.decoder->finish() != BodyDecoder::Status::Ok) {
        abortWith(id, HttpError::Decoding, p.decoder->errorText());
        return;
    }
    // For another status the sink is left uncommitted and the response carries that status with an
    // empty body, so the caller sees a 404 as status 404 and not as an error.
    if (p.sink && status >= 200 && status < 300) {
        if (const HttpError failed = spill(p, why); failed != HttpError::None) {
            abortWith(id, failed, why);
            return;
        }
        if (const HttpError failed = commitDownload(p, why); failed != HttpError::None) {
            abortWith(id, failed, why);
            return;
        }
    }
    HttpResponse response;
    response.status = status;
    // These are the headers as sent: after decoding, Content-Encoding and Content-Length still
    // describe the coded body and not the one delivered here.
    response.headers = reply.rawHeaderPairs();
    response.body = std::move(p.body);
    reply.deleteLater();
    deliverLater(take(id), std::move(response));
}

// Whoever gets a non-null result must see that the callback runs; later callers get null and do
// nothing. That is how a timeout, a finish and a cancel of the same request yield one outcome.
std::unique_ptr<HttpClient::Pending> HttpClient::take(HttpRequestId id) {
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return nullptr;
    std::unique_ptr<Pending> pending = std::move(it->second);
    m_pending.erase(it);
    // The deadline and the signals are stopped together, so neither can report on a request that
    // has already been settled.
    pending->deadline.cancel();
    if (pending->reply)
        QObject::disconnect(pending->reply, nullptr, this, nullptr);
    return pending;
}

void HttpClient::abortWith(HttpRequestId id, HttpError error, const QString& text) {
    std::unique_ptr<Pending> pending = take(id);
    if (!pending)
        return;
    // Queued: this may run inside the reply's own readyRead, and aborting there makes Qt
    // report a second error. Nothing more is read meanwhile, and Qt's buffer is capped.
    if (pending->reply) {
        // The abort is posted before the deletion, so it runs while the reply still exists. take()
        // has disconnected the reply, so the signals it sends then do not come back here.
        QMetaObject::invokeMethod(pending->reply, &QNetworkReply::abort, Qt::QueuedConnection);
        pending->reply->deleteLater();
    }
    // Frees what had been received now, and not only after the posted callback has run.
    pending->body.clear();
    HttpResponse response;
    response.error = error;
    response.errorText = text;
    deliverLater(std::move(pending), std::move(response));
}

void HttpClient::cancel(HttpRequestId id) {
    std::unique_ptr<Pending> pending = take(id);
    if (!pending)
        return;
    if (pending->reply) {
        // Aborting directly is fine here because take() has already disconnected the handlers.
        pending->reply->abort();
        pending->reply->deleteLater();
    }
    HttpResponse response;
    response.error = HttpError::Cancelled;
    response.errorText = QStringLiteral("cancelled");
    logOutcome(*pending, response);
    // Progress reports still queued must not follow the callback.
    pending->progress.reset();
    // The callback is moved out so that the Pending, and with it a download's temporary file, is
    // gone before it runs. It comes last because it may destroy this client, so nothing after it
    // may touch a member.
    const Callback callback = std::move(pending->callback);
    pending.reset();
    callback(response);
}

bool HttpClient::isPending(HttpRequestId id) const {
    // False as soon as the answer is posted, which is before the callback runs; idle() covers that
    // gap with m_delivering.
    return m_pending.find(id) != m_pending.end();
}

void HttpClient::deliverLater(std::unique_ptr<Pending> pending, HttpResponse response) {
    logOutcome(*pending, response);
    // Posted rather than called: the caller may then destroy this client, which Qt's
    // reply signals and the scheduler's tasks do not survive.
    ++m_delivering;
    // The lambda holds a shared_ptr because a captured unique_ptr would make it impossible to
    // copy, which functors stored by Qt or std::function may need to be.
    QMetaObject::invokeMethod(
        this,
        [this, pending = std::shared_ptr<Pending>(std::move(pending)),
         response = std::move(response)] {
            // Counted down before the callback, which may destroy this object; inside its own
            // callback a request no longer keeps idle() false.
            --m_delivering;
            pending->callback(response);
        },
        Qt::QueuedConnection);
}

void HttpClient::logOutcome(const Pending& pending, const HttpResponse& response) {
    const QString what =
        QString::fromLatin1(pending.method) + QLatin1Char(' ') + describe(pending.url);
    // The level follows the outcome: 2xx answers and cancels are debug output, other statuses are
    // information because the caller decides what they mean, and failures are warnings. The
    // address logged is the one requested, not the one a redirect led to.
    switch (response.error) {
    case HttpError::None:
        if (response.ok())
            qCDebug(lcHttp).noquote() << "Http:" << what << "answered" << response.status;
        else
            qCInfo(lcHttp).noquote() << "Http:" << what << "answered" << response.status;
        break;
    case HttpError::Cancelled:
        qCDebug(lcHttp).noquote() << "Http:" << what << "cancelled";
        break;
    default:
        qCWarning(lcHttp).noquote()
            << "⚠️ Http:" << what << "failed:" << toString(response.error)
            << "(" + response.errorText + ")";
        break;
    }
}

} // namespace nimbrel
