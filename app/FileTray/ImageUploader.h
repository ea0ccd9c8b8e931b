#pragma once

#include "app/FileTray/Uploader.h"
#include "platform/Http/HttpClient.h"

#include <QHash>
#include <QObject>
#include <QUrl>

#include <chrono>

namespace nimbrel {

// Uploads one file to the anonymous file host: a two-field multipart POST ("reqtype" =
// "fileupload", then "fileToUpload" with the file) streamed from disk, answered by the
// link as plain text.
class ImageUploader final : public Uploader {
public:
    struct Limits {
        // The largest file the host takes.
        qint64 maxFileBytes = Config::kFileHostMaxUploadBytes;
        // The deadline of one upload: a base, plus time for every byte at a slow rate, so
        // a large file is not cut off while it is still being sent.
        std::chrono::milliseconds baseTimeout{60000};
        qint64 slowestBytesPerSecond = 64 * 1024;
        qint64 maxReplyBytes = 64 * 1024;
    };

    // `endpoint` is the host's upload address (Config::fileHostEndpoint() in the
    // application, a loopback fixture in tests).
    ImageUploader(HttpClient& http, QUrl endpoint, Limits limits);
    ImageUploader(HttpClient& http, QUrl endpoint) : ImageUploader(http, std::move(endpoint), {}) {}
    // Stops what is still running, without calling back.
    ~ImageUploader() override;

    UploadTicket upload(const QString& path, Progress progress, Done done) override;
    void cancel(UploadTicket ticket) override;

    // The MIME type declared for a file: the one its name's extension gives, else
    // "application/octet-stream".
    static QByteArray mimeType(const QString& fileName);
    // "Boundary-" and a new upper-case UUID.
    static QByteArray newBoundary();
    // The answer judged: the link when a 2xx answer is exactly one absolute http(s) URL
    // (surrounding white space and line breaks aside); otherwise the error.
    static UploadResult judge(const HttpResponse& response);
    // The deadline of a file of `bytes`.
    std::chrono::milliseconds timeoutFor(qint64 bytes) const;

    // The host's upload address: Config's file host, or, for the end-to-end tests, a
    // loopback address in NIMBREL_FILE_HOST (anything else there is ignored).
    static QUrl defaultEndpoint();

private:
    struct Running {
        HttpRequestId request = 0; // 0 while no request runs (a failure on its way)
        Done done;
    };

    HttpClient& m_http;
    QUrl m_endpoint;
    Limits m_limits;
    UploadTicket m_next = 1;
    QHash<UploadTicket, Running> m_running;
    // Context of the queued early failures: they die with the uploader.
    QObject m_context;
};

} // namespace nimbrel
