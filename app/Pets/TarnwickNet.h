#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace nimbrel {

class HttpClient;
class ResourceLocator;
class Scheduler;

// How a fetch ended: the body, or the HTTP status that failed it (0 when no answer came).
struct TarnwickResult {
    bool ok = false;
    int status = 0;
    QByteArray body;
};

// Fetches one pack file with retries: 429 and every status from 500 up are asked again
// up to twice (after 0.9 s, then 1.8 s); other failing statuses and transport errors end
// the fetch at once. "bundle:<path>" addresses read the packs shipped with the program.
class TarnwickNet {
public:
    using Callback = std::function<void(const TarnwickResult&)>;
    static constexpr int kMaxAttempts = 3;
    static constexpr std::chrono::milliseconds kRetryStep{900};

    TarnwickNet(HttpClient& http, Scheduler& scheduler, const ResourceLocator& bundle);

    // Calls `done` once, later, on the main thread. Bodies over `maxBytes` fail.
    void data(const QString& url, qint64 maxBytes, Callback done);
    // A one-shot read without retries (thumbnails).
    void once(const QString& url, qint64 maxBytes, Callback done);

    static bool isBundleUrl(const QString& url);

private:
    void attempt(QUrl url, qint64 maxBytes, int attemptNo, bool retry, Callback done);
    void readBundle(const QString& url, qint64 maxBytes, Callback done);

    HttpClient& m_http;
    Scheduler& m_scheduler;
    const ResourceLocator& m_bundle;
    // Callbacks of waits and bundle reads run only while this lives.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace nimbrel
