/*
 * Reads a file from the bundled resources or over HTTP, chosen by the prefix of the address, and
 * reports through one callback. The two public entries differ only in the retry flag they give to
 * attempt(), which makes one request and, after a retryable status, schedules itself with the next
 * number. The callback is moved along that chain, so only the last attempt calls it. Delayed steps
 * hold a weak reference to m_alive and end silently once the object is gone.
 */
#include "app/Pets/TarnwickNet.h"

#include "platform/Http/HttpClient.h"
#include "platform/Storage/Paths.h"
#include "platform/Storage/ResourceLocator.h"
#include "platform/Time/Scheduler.h"

#include <QFileInfo>
#include <QUrl>

namespace nimbrel {

namespace {
constexpr QLatin1String kBundleScheme("bundle:");
}

TarnwickNet::TarnwickNet(HttpClient& http, Scheduler& scheduler, const ResourceLocator& bundle)
    : m_http(http), m_scheduler(scheduler), m_bundle(bundle) {}

bool TarnwickNet::isBundleUrl(const QString& url) {
    return url.startsWith(kBundleScheme);
}

void TarnwickNet::data(const QString& url, qint64 maxBytes, Callback done) {
    if (isBundleUrl(url))
        return readBundle(url, maxBytes, std::move(done));
    attempt(QUrl(url), maxBytes, 0, true, std::move(done));
}

void TarnwickNet::once(const QString& url, qint64 maxBytes, Callback done) {
    if (isBundleUrl(url))
        return readBundle(url, maxBytes, std::move(done));
    attempt(QUrl(url), maxBytes, 0, false, std::move(done));
}

void TarnwickNet::attempt(QUrl url, qint64 maxBytes, int attemptNo, bool retry, Callback done) {
    HttpRequest request;
    request.url = url;
    request.maxResponseBytes = maxBytes;
    std::weak_ptr<bool> alive = m_alive;
    // The lambda is mutable so that done can be moved out of it into the next attempt.
    m_http.get(request, [this, alive, url, maxBytes, attemptNo, retry,
                         done = std::move(done)](const HttpResponse& r) mutable {
        if (alive.expired())
            return;
        if (r.error != HttpError::None)
            return done({false, r.status, {}});
        if (r.status >= 200 && r.status < 300)
            return done({true, r.status, r.body});
        // attemptNo counts from 0: with three attempts allowed, numbers 0 and 1 may be followed by
        // another, while 2 reports its failing status.
        const bool again =
            retry && attemptNo + 1 < kMaxAttempts && (r.status >= 500 || r.status == 429);
        if (!again)
            return done({false, r.status, {}});
        m_scheduler.after(kRetryStep * (attemptNo + 1), [this, alive, url, maxBytes, attemptNo,
                                                         done = std::move(done)]() mutable {
            if (!alive.expired())
                attempt(url, maxBytes, attemptNo + 1, true, std::move(done));
        });
    });
}

void TarnwickNet::readBundle(const QString& url, qint64 maxBytes, Callback done) {
    // Only plain relative names below the bundled resources: "bundle:pets/x/sheet.png".
    const QString relative = url.mid(kBundleScheme.size());
    // Stays a failure with status 0 when the path is refused or the read gives nothing.
    TarnwickResult result;
    if (Paths::isSafeRelativePath(relative)) {
        const QFileInfo info(relative);
        const QString suffix = info.suffix();
        // The locator takes name and suffix apart: "pets/x/sheet.png" becomes "pets/x/sheet" and
        // "png", the extra 1 dropping the dot.
        const QString name =
            suffix.isEmpty() ? relative : relative.left(relative.size() - suffix.size() - 1);
        if (auto bytes = m_bundle.read(name, suffix, maxBytes))
            result = {true, 200, *bytes};
    }
    std::weak_ptr<bool> alive = m_alive;
    // The zero wait leaves the call to the scheduler, so done comes later here as well.
    m_scheduler.after(std::chrono::milliseconds(0), [alive, result, done = std::move(done)] {
        if (!alive.expired())
            done(result);
    });
}

} // namespace nimbrel
