/*
 * Sends files from disk to the endpoint and turns each answer into a link or an error. upload()
 * hands out a ticket and keeps its Done in m_running; the reply, a queued early failure or
 * cancel(), whichever comes first, takes the entry out and calls it. That makes the table the
 * guard against a second call: whoever finds no entry does nothing. Done also never runs inside
 * upload(), so the caller has its ticket by then.
 */
#include "app/FileTray/ImageUploader.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QUuid>

namespace nimbrel {

QString UploadError::description() const {
    switch (kind) {
    case Kind::http:
        return QStringLiteral("HTTP ") + QString::number(status);
    case Kind::emptyBody:
        return QStringLiteral("Máy chủ trả về: ") + text;
    case Kind::badResponse:
        return QStringLiteral("Phản hồi không hợp lệ");
    case Kind::file:
    case Kind::transport:
        return text;
    case Kind::cancelled:
        return QStringLiteral("cancelled");
    }
    return text;
}

ImageUploader::ImageUploader(HttpClient& http, QUrl endpoint, Limits limits)
    : m_http(http), m_endpoint(std::move(endpoint)), m_limits(limits) {}

QByteArray ImageUploader::mimeType(const QString& fileName) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return "application/octet-stream";
    return type.name().toLatin1();
}

QByteArray ImageUploader::newBoundary() {
    return "Boundary-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
}

std::chrono::milliseconds ImageUploader::timeoutFor(qint64 bytes) const {
    // With the default limits a file of 6553600 bytes gets 60 s plus 6553600 * 1000 / 65536 =
    // 100000 ms, 160 s in all. Multiplying first keeps parts of a second, a rate of 0 is raised to
    // 1 to avoid dividing by zero, and a negative size adds no time.
    const qint64 rate = std::max<qint64>(1, m_limits.slowestBytesPerSecond);
    return m_limits.baseTimeout +
           std::chrono::milliseconds(std::max<qint64>(0, bytes) * 1000 / rate);
}

namespace {

// One line that is an absolute http(s) address with a host, and nothing else.
bool isSingleLink(const QString& text) {
    // The comparison is case-sensitive, so a scheme in capitals is refused.
    if (!text.startsWith(QLatin1String("https://")) && !text.startsWith(QLatin1String("http://")))
        return false;
    for (const QChar c : text) {
        // White space inside the text means more than one link or a sentence; two links on two
        // lines fail here at the line break.
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() && !url.host().isEmpty();
}

// What the host said, short enough for a log line.
QString excerpt(const QString& text) {
    constexpr qsizetype kMax = 200;
    return text.size() <= kMax ? text : text.left(kMax) + QStringLiteral("…");
}

} // namespace

UploadResult ImageUploader::judge(const HttpResponse& response) {
    // The client's own error comes first, because the status and body are judged only for an
    // exchange that went through.
    switch (response.error) {
    case HttpError::None:
        break;
    case HttpError::Cancelled:
        return UploadError{UploadError::Kind::cancelled, 0, {}};
    case HttpError::LocalFile:
        return UploadError{UploadError::Kind::file, 0, response.errorText};
    default:
        return UploadError{UploadError::Kind::transport, 0,
                           toString(response.error) + QStringLiteral(" (") + response.errorText +
                               QLatin1Char(')')};
    }
    if (response.status <= 0)
        return UploadError{UploadError::Kind::badResponse, 0, {}};
    if (response.status < 200 || response.status > 299)
        return UploadError{UploadError::Kind::http, response.status, {}};
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(response.body);
    // A body that is not valid UTF-8 is treated as empty, so it ends as emptyBody with no text.
    if (decoder.hasError())
        text.clear();
    text = text.trimmed();
    if (isSingleLink(text))
        return text;
    // Despite its name this kind covers any 2xx answer that is not a single link; the excerpt
    // shows what came instead.
    return UploadError{UploadError::Kind::emptyBody, 0, excerpt(text)};
}

ImageUploader::~ImageUploader() {
    // The table is emptied before the requests are cancelled: the client calls back at once, finds
    // no entry and leaves Done uncalled. Entries with request 0 have nothing to cancel, as their
    // queued failure goes with m_context.
    const auto running = std::exchange(m_running, {});
    for (const Running& r : running) {
        if (r.request != 0)
            m_http.cancel(r.request);
    }
}

QUrl ImageUploader::defaultEndpoint() {
    const QUrl override(qEnvironmentVariable("NIMBREL_FILE_HOST"), QUrl::StrictMode);
    QUrl base(QString::fromLatin1(Config::kFileHostBase));
    // The override must parse strictly, use plain http and name a loopback host, else the
    // configured base stays. Its port is kept, but its path is replaced below.
    if (override.isValid() && override.scheme() == QLatin1String("http") &&
        (override.host() == QLatin1String("127.0.0.1") ||
         override.host() == QLatin1String("localhost"))) {
        base = override;
    }
    base.setPath(QString::fromLatin1(Config::kFileHostUploadPath));
    return base;
}

UploadTicket ImageUploader::upload(const QString& path, Progress progress, Done done) {
    const UploadTicket ticket = m_next++;
    const QFileInfo info(path);
    // Early failures are queued rather than called here, so they reach the caller after it holds
    // the ticket, as a real reply does. The entry lets cancel() find them in the meantime.
    auto failLater = [this, ticket, &done](UploadError error) {
        m_running.insert(ticket, Running{0, std::move(done)});
        QMetaObject::invokeMethod(
            &m_context,
            [this, ticket, error] {
                const auto it = m_running.find(ticket);
                if (it == m_running.end())
                    return;
                // Done is moved out and the entry erased before the call, because the callback may
                // start or cancel uploads and so change the table under the iterator.
                const Done callback = std::move(it->done);
                m_running.erase(it);
                callback(error);
            },
            Qt::QueuedConnection);
        return ticket;
    };
    if (!info.isFile() || !info.isReadable())
        return failLater({UploadError::Kind::file, 0, QStringLiteral("cannot read the file")});
    if (info.size() > m_limits.maxFileBytes) {
        return failLater({UploadError::Kind::file, 0,
                          QStringLiteral("the file is larger than the host takes (%1 bytes)")
                              .arg(m_limits.maxFileBytes)});
    }

    HttpRequest request;
    request.url = m_endpoint;
    request.timeout = timeoutFor(info.size());
    request.maxResponseBytes = m_limits.maxReplyBytes;
    const QList<HttpFormEntry> entries{
        HttpFormEntry::field(QStringLiteral("reqtype"), "fileupload"),
        HttpFormEntry::fileFromDisk(QStringLiteral("fileToUpload"), info.fileName(),
                                    mimeType(info.fileName()), info.absoluteFilePath()),
    };
    HttpClient::ProgressCallback onSent;
    if (progress) {
        onSent = [progress = std::move(progress)](qint64 sent, qint64 total) {
            // A total of 0 gives no fraction to report and would divide by zero.
            if (total > 0)
                progress(double(sent) / double(total));
        };
    }
    m_running.insert(ticket, Running{0, std::move(done)});
    // The client never answers inside postMultipart, so the entry is complete by then.
    const HttpRequestId id = m_http.postMultipart(
        request, entries, std::move(onSent),
        [this, ticket](const HttpResponse& response) {
            const auto it = m_running.find(ticket);
            if (it == m_running.end())
                return;
            const Done callback = std::move(it->done);
            m_running.erase(it);
            callback(judge(response));
        },
        newBoundary());
    // The entry went in with request 0; from here on cancel() can reach the client's request.
    m_running[ticket].request = id;
    return ticket;
}

void ImageUploader::cancel(UploadTicket ticket) {
    const auto it = m_running.find(ticket);
    if (it == m_running.end())
        return;
    // For a pending request the entry must stay: the client's callback takes it out and passes the
    // cancelled error to Done. In both branches Done has run by the time cancel() returns.
    if (it->request != 0 && m_http.isPending(it->request)) {
        m_http.cancel(it->request); // calls back with Cancelled at once
        return;
    }
    // An answer or a failure already on its way: it finds no entry and is dropped.
    const Done callback = std::move(it->done);
    m_running.erase(it);
    callback(UploadError{UploadError::Kind::cancelled, 0, {}});
}

} // namespace nimbrel
