#pragma once

#include "app/Drawing/AverageColor.h"
#include "app/Music/NowPlaying.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace nimbrel {

class HttpClient;

// Where video thumbnails come from. The defaults are the public service (Config).
struct ArtworkHosts {
    QUrl thumbnailBase;
    QString shortLinkHost;
    static ArtworkHosts defaults();
};

namespace Artwork {
// Artwork files and downloads above this size are refused.
inline constexpr qint64 kMaxBytes = 10 * 1024 * 1024;
inline constexpr int kDownloadTimeoutMs = 6000;
// A thumbnail narrower than this is a placeholder, not the video's picture.
inline constexpr int kMinThumbnailWidth = 200;

// The 11-character video id of a page address, by the first of the known address forms
// that matches; nothing when none does.
std::optional<QString> videoId(const QString& url, const QString& shortLinkHost);
// "<base>/vi/<id>/<name>.jpg".
QUrl thumbnailUrl(const QUrl& base, const QString& id, const QString& name);
// The mean colour of an artwork (app/Drawing/AverageColor.h).
using nimbrel::averageColor;
// Whether a player's artwork address may be downloaded: https, or plain http to this
// machine's own loopback address (which never crosses a network). Any other plain-http
// address would be fetched in the clear, so it gets the placeholder instead.
bool mayDownload(const QUrl& url);
// A local file's bytes, only when it is a regular file of at most `maxBytes`.
std::optional<QByteArray> readLocalFile(const QString& path, qint64 maxBytes = kMaxBytes);
// Decodes bytes into an image; a null image when they are not one.
QImage decode(const QByteArray& bytes);
// The longest edge, in pixels, of the track's artwork as decoded: the largest view draws it
// at 126 points, and tiles somewhat larger, on displays of up to twice the density.
inline constexpr int kMaxDecodedEdge = 512;
// A format that can only decode at full size is decoded up to this many pixels (36 MB at
// 4 bytes a pixel); larger artwork in it is refused.
inline constexpr qint64 kMaxFullDecodePixels = 3000 * 3000;
// The track's artwork decoded at most kMaxDecodedEdge on its longer side, keeping its aspect
// ratio, and scaled while decoding where the format allows (JPEG), so a huge picture never
// takes its full size in memory. A null image when the bytes are not an image, the picture
// is narrower than `minWidth`, or it is too large for its format (kMaxFullDecodePixels).
QImage decodeForDisplay(const QByteArray& bytes, int minWidth = 1);
} // namespace Artwork

struct ArtworkResult {
    QImage image;   // null when no artwork was found
    QColor color;   // the colour to publish: the image's, or the previous one
    QString tabUrl; // the browser page the artwork belongs to (browsers only)
};

// Finds the artwork of a track: the player's mpris:artUrl (a local file, or a download where
// mayDownload allows it),
// then the video thumbnail when the track's address names a video. File reading,
// decoding and the colour run on a worker thread; callbacks come back on this object's
// thread and never after it is destroyed.
class ArtworkFetcher final : public QObject {
    Q_OBJECT
public:
    ArtworkFetcher(HttpClient& http, ArtworkHosts hosts, QObject* parent = nullptr);

    void fetch(const NowPlaying& track, const QColor& previousColor,
               std::function<void(ArtworkResult)> done);

private:
    struct Job;
    void tryArtUrl(std::shared_ptr<Job> job);
    void tryThumbnail(std::shared_ptr<Job> job, int nameIndex);
    void download(const QUrl& url, std::function<void(std::optional<QByteArray>)> done);
    // Decodes on a worker, then calls `done` here with the image and its colour.
    void decodeOffThread(std::function<std::optional<QByteArray>()> load, int minWidth,
                         std::function<void(QImage, QColor)> done);
    void finish(const std::shared_ptr<Job>& job, QImage image, QColor color);

    HttpClient& m_http;
    ArtworkHosts m_hosts;
};

} // namespace nimbrel
