/*
 * Finds a track's artwork by trying candidates in turn: its own art address, then two thumbnail
 * names for a video id taken from its page address. Each attempt loads bytes from disk or over
 * HTTP, decodes them on the work pool within size limits and comes back to the fetcher's thread,
 * where a null image moves on to the next candidate. A shared Job carries the track, the fallback
 * colour and the callback along this chain, which ends in finish(). Destroying the fetcher drops
 * the steps still pending, so the callback may then never run.
 */
#include "app/Music/Artwork.h"

#include "app/Music/MusicLog.h"
#include "platform/Http/HttpClient.h"
#include "platform/Process/WorkPool.h"
#include "platform/Storage/BoundedRead.h"
#include "platform/Storage/Config.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QImageReader>
#include <QPointer>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <functional>

namespace nimbrel {

ArtworkHosts ArtworkHosts::defaults() {
    return {QUrl(QString::fromLatin1(Config::kVideoThumbnailBase)),
            QString::fromLatin1(Config::kVideoShortLinkHost)};
}

namespace Artwork {

std::optional<QString> videoId(const QString& url, const QString& shortLinkHost) {
    if (url.isEmpty())
        return std::nullopt;
    const QString id = QStringLiteral("([A-Za-z0-9_-]{11})");
    const std::array<QString, 5> patterns = {
        QStringLiteral("[?&]v=") + id,   QRegularExpression::escape(shortLinkHost) + u'/' + id,
        QStringLiteral("/live/") + id,   QStringLiteral("/embed/") + id,
        QStringLiteral("/shorts/") + id,
    };
    // Pattern order decides, not position in the address: a v= parameter wins over a /shorts/
    // path. The match is unanchored, so "?v=abcdefghijk&t=5" gives "abcdefghijk".
    for (qsizetype i = 0; i < qsizetype(patterns.size()); ++i) {
        // Index 1 is the short-link pattern. Without a host it would shrink to a slash and 11
        // characters, and match ordinary paths.
        if (i == 1 && shortLinkHost.isEmpty())
            continue;
        const QRegularExpression re(patterns[i]);
        const auto m = re.match(url);
        if (m.hasMatch())
            return m.captured(1);
    }
    return std::nullopt;
}

QUrl thumbnailUrl(const QUrl& base, const QString& id, const QString& name) {
    QUrl url = base;
    QString path = base.path();
    // Trailing slashes go so that the join has exactly one: a base path of "/img/" gives
    // "/img/vi/...".
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/vi/") + id + u'/' + name + QStringLiteral(".jpg"));
    return url;
}

bool mayDownload(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    const QString host = url.host();
    return host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

std::optional<QByteArray> readLocalFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    // isFile() follows links and turns down directories, pipes and devices, where a read could
    // block or never end. The canonical path then names the link's target itself.
    if (!info.isFile())
        return std::nullopt;
    return readWholeFile(info.canonicalFilePath(), maxBytes);
}

namespace {
// Reads `bytes` as an image, turned as its metadata says, after `prepare` has looked at the
// reader; a null image when `prepare` refuses or the bytes are not an image.
QImage readImage(const QByteArray& bytes, const std::function<bool(QImageReader&)>& prepare) {
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return prepare(reader) ? reader.read() : QImage();
}
} // namespace

QImage decode(const QByteArray& bytes) {
    return readImage(bytes, [](QImageReader&) { return true; });
}

QImage decodeForDisplay(const QByteArray& bytes, int minWidth) {
    return readImage(bytes, [minWidth](QImageReader& reader) {
        // The header alone tells the size; a picture that does not say is not decoded.
        const QSize full = reader.size();
        if (!full.isValid() || full.isEmpty() || full.width() < minWidth)
            return false;
        // Without scaled decoding the full picture has to fit in memory first: 3000 x 3000 is just
        // accepted, 4000 x 2500 is refused. The 64-bit product keeps huge header sizes from
        // overflowing.
        if (!reader.supportsOption(QImageIOHandler::ScaledSize) &&
            qint64(full.width()) * full.height() > kMaxFullDecodePixels) {
            qCInfo(lcMusic) << "Music: artwork of" << full.width() << "x" << full.height()
                            << "pixels is too large to decode; none shown";
            return false;
        }
        // Smaller pictures are never enlarged. 3000 x 1000 becomes 512 x 170, while 20000 x 10
        // would round to a height of 0, so each side is kept at 1 or more.
        if (std::max(full.width(), full.height()) > kMaxDecodedEdge)
            reader.setScaledSize(full.scaled(kMaxDecodedEdge, kMaxDecodedEdge, Qt::KeepAspectRatio)
                                     .expandedTo(QSize(1, 1)));
        return true;
    });
}

} // namespace Artwork

// State of one fetch. It is shared because the callbacks holding it are copied, and it is freed
// when the last of them goes.
struct ArtworkFetcher::Job {
    NowPlaying track;
    QColor previousColor;
    std::function<void(ArtworkResult)> done;
};

ArtworkFetcher::ArtworkFetcher(HttpClient& http, ArtworkHosts hosts, QObject* parent)
    : QObject(parent), m_http(http), m_hosts(std::move(hosts)) {}

void ArtworkFetcher::fetch(const NowPlaying& track, const QColor& previousColor,
                           std::function<void(ArtworkResult)> done) {
    auto job = std::make_shared<Job>(Job{track, previousColor, std::move(done)});
    tryArtUrl(std::move(job));
}

void ArtworkFetcher::finish(const std::shared_ptr<Job>& job, QImage image, QColor color) {
    ArtworkResult result;
    result.image = std::move(image);
    // Without an image the previous colour is passed on, so the caller always gets a result to
    // publish. A browser's tab address is filled in either way.
    result.color = result.image.isNull() ? job->previousColor : color;
    if (job->track.isBrowser())
        result.tabUrl = job->track.url;
    job->done(std::move(result));
}

void ArtworkFetcher::tryArtUrl(std::shared_ptr<Job> job) {
    const QUrl art(job->track.artUrl);
    auto onImage = [this, job](QImage image, QColor color) {
        if (!image.isNull())
            finish(job, std::move(image), color);
        else
            tryThumbnail(job, 0);
    };
    if (art.isLocalFile()) {
        const QString path = art.toLocalFile();
        // The closure takes the path alone, so the file is read on the worker and nothing there
        // touches the fetcher. A minimum width of 1 accepts artwork of any width.
        decodeOffThread([path] { return Artwork::readLocalFile(path); }, 1, onImage);
        return;
    }
    if (Artwork::mayDownload(art)) {
        download(art, [this, onImage](std::optional<QByteArray> bytes) {
            if (!bytes) {
                onImage({}, {});
                return;
            }
            decodeOffThread([b = *bytes] { return std::optional<QByteArray>(b); }, 1, onImage);
        });
        return;
    }
    tryThumbnail(std::move(job), 0);
}

void ArtworkFetcher::tryThumbnail(std::shared_ptr<Job> job, int nameIndex) {
    static const std::array<QString, 2> names = {QStringLiteral("maxresdefault"),
                                                 QStringLiteral("mqdefault")};
    const auto id = Artwork::videoId(job->track.url, m_hosts.shortLinkHost);
    // Ends the recursion: with both names failing, the index goes 0, 1, 2 and the fetch finishes
    // without an image. An address with no video id finishes at index 0.
    if (!id || nameIndex >= int(names.size())) {
        finish(job, {}, {});
        return;
    }
    const QUrl url = Artwork::thumbnailUrl(m_hosts.thumbnailBase, *id, names[nameIndex]);
    download(url, [this, job, nameIndex](std::optional<QByteArray> bytes) {
        if (!bytes) {
            tryThumbnail(job, nameIndex + 1);
            return;
        }
        decodeOffThread([b = *bytes] { return std::optional<QByteArray>(b); },
                        Artwork::kMinThumbnailWidth,
                        [this, job, nameIndex](QImage image, QColor color) {
                            if (image.isNull())
                                tryThumbnail(job, nameIndex + 1);
                            else
                                finish(job, std::move(image), color);
                        });
    });
}

void ArtworkFetcher::download(const QUrl& url,
                              std::function<void(std::optional<QByteArray>)> done) {
    HttpRequest request;
    request.url = url;
    request.timeout = std::chrono::milliseconds(Artwork::kDownloadTimeoutMs);
    request.maxResponseBytes = Artwork::kMaxBytes;
    // The answer may arrive after the fetcher is gone. The callers' callbacks use a plain this, so
    // the pointer has to be checked before done is called.
    QPointer<ArtworkFetcher> self(this);
    m_http.get(request, [self, done = std::move(done)](const HttpResponse& response) {
        if (!self)
            return;
        // An error page is not artwork: only a successful answer is decoded.
        if (!response.ok() || response.body.isEmpty()) {
            done(std::nullopt);
            return;
        }
        done(response.body);
    });
}

void ArtworkFetcher::decodeOffThread(std::function<std::optional<QByteArray>()> load, int minWidth,
                                     std::function<void(QImage, QColor)> done) {
    struct Decoded {
        QImage image;
        QColor color;
    };
    auto* watcher = new QFutureWatcher<Decoded>(this);
    // Connected before setFuture() so that a quick task cannot finish unnoticed. The watcher is a
    // child of the fetcher and the fetcher is the context, so destroying it drops the callback
    // even while the worker goes on.
    connect(watcher, &QFutureWatcher<Decoded>::finished, this, [watcher, done = std::move(done)] {
        // Deletion is deferred because this runs inside the watcher's own signal, and result() is
        // still read below.
        watcher->deleteLater();
        const Decoded d = watcher->result();
        done(d.image, d.color);
    });
    // Runs on the pool with just the loader and the width. Each early return gives a null image,
    // which the caller treats as a failed candidate.
    watcher->setFuture(QtConcurrent::run(&workPool(), [load = std::move(load), minWidth] {
        Decoded d;
        const auto bytes = load();
        if (!bytes)
            return d;
        QImage image = Artwork::decodeForDisplay(*bytes, minWidth);
        if (image.isNull())
            return d;
        // The colour is taken before the image is moved away.
        d.color = Artwork::averageColor(image);
        d.image = std::move(image);
        return d;
    }));
}

} // namespace nimbrel
