/*
 * Makes reduced pictures of image files on a small thread pool and keeps them in a shared memory
 * cache. A CardThumb builds a key from the file's present state and looks in the cache; a hit is
 * announced from within load() itself, while a miss starts a decode whose result is stored and
 * announced later on the holder's thread. The cache has no lock, so the worker returns its image
 * and leaves the storing to that thread.
 */
#include "app/FileTray/Thumbnailer.h"

#include "platform/IslandWindow/DragPasteboard.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QMimeDatabase>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace nimbrel {

namespace Thumbnailer {

namespace {

// Bounded by cost in kilobytes: a few hundred card thumbnails.
QCache<Key, QImage>& cache() {
    // 49,152 KB in all: a 160 x 120 picture at 4 bytes a pixel costs 75, so about 655 of them fit.
    static QCache<Key, QImage> instance(48 * 1024);
    return instance;
}

// Decoding runs here: two at a time, so a tray full of photographs cannot hold dozens of
// full-size decodes in memory at once.
QThreadPool& pool() {
    // The pool is never destroyed, as its destructor would wait at exit for decodes still running.
    static QThreadPool* instance = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(2);
        return p;
    }();
    return *instance;
}

} // namespace

// Must cover no field that the comparison ignores, since equal keys need equal hashes.
size_t qHash(const Key& key, size_t seed) {
    return ::qHashMulti(seed, key.path, key.size, key.modified, key.maxSide);
}

bool isImage(const QUrl& url) {
    return isImageFile(url);
}

std::optional<Key> keyFor(const QString& path, int maxSide) {
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return Key{info.absoluteFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch(),
               maxSide};
}

QImage make(const QString& path, int maxSide) {
    if (maxSide <= 0 || !QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setAllocationLimit(kMaxDecodeMiB);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        const int longer = std::max(stored.width(), stored.height());
        if (longer > maxSide) {
            // The stored (not yet turned) size, scaled; the reader turns it afterwards.
            const double scale = double(maxSide) / double(longer);
            // For a side of 160, 4000 x 3000 becomes 160 x 120. A 10000 x 10 strip would round to
            // a height of 0, so each side is kept at 1 or more.
            reader.setScaledSize(QSize(std::max(1, int(std::lround(stored.width() * scale))),
                                       std::max(1, int(std::lround(stored.height() * scale)))));
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Formats that report no size up front are scaled after the decode.
    if (std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage cached(const Key& key) {
    // Returned as a copy, which shares the pixels, because a later insert may evict and delete the
    // cached object.
    const QImage* image = cache().object(key);
    return image ? *image : QImage();
}

void store(const Key& key, const QImage& image) {
    if (image.isNull())
        return;
    // The cache takes ownership of the new image. The minimum cost of 1 makes pictures under 1 KB
    // count towards the limit too.
    cache().insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
}

void clearCache() {
    cache().clear();
}

QString symbolFor(const QUrl& url) {
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(url.fileName(), QMimeDatabase::MatchExtension);
    const QString name = type.name();
    // Tested before the types, so a folder named "trip.png" is still shown as a folder.
    if (QFileInfo(url.toLocalFile()).isDir())
        return QStringLiteral("folder");
    if (name.startsWith(QLatin1String("image/")))
        return QStringLiteral("photo");
    if (name.startsWith(QLatin1String("video/")))
        return QStringLiteral("film");
    if (name.startsWith(QLatin1String("audio/")))
        return QStringLiteral("music.note");
    if (name.startsWith(QLatin1String("text/")) || type.inherits(QStringLiteral("text/plain")) ||
        name == QLatin1String("application/pdf"))
        return QStringLiteral("doc.text.fill");
    return QStringLiteral("doc.fill");
}

} // namespace Thumbnailer

CardThumb::CardThumb(QObject* parent) : QObject(parent) {}

CardThumb::~CardThumb() {
    // The watcher is a child and outlives m_image during destruction, so its signal is cut first.
    // A running decode carries on with its own copies of the path and side.
    if (m_watcher)
        m_watcher->disconnect(this);
}

void CardThumb::load(const QUrl& url, int maxSide) {
    if (m_loaded)
        return;
    m_loaded = true;
    const QString path = url.toLocalFile();
    const std::optional<Thumbnailer::Key> key = Thumbnailer::keyFor(path, maxSide);
    if (!key)
        return;
    if (QImage hit = Thumbnailer::cached(*key); !hit.isNull()) {
        m_image = std::move(hit);
        emit imageChanged();
        return;
    }
    if (!Thumbnailer::isImage(url))
        return;
    m_watcher = new QFutureWatcher<QImage>(this);
    connect(m_watcher, &QFutureWatcher<QImage>::finished, this, [this, key = *key] {
        QImage image = m_watcher->result();
        m_watcher->deleteLater();
        // Cleared so that the destructor and waitForLoad() do not touch a watcher that is about to
        // be deleted.
        m_watcher = nullptr;
        Thumbnailer::store(key, image);
        if (image.isNull())
            return;
        m_image = std::move(image);
        emit imageChanged();
    });
    m_watcher->setFuture(QtConcurrent::run(
        &Thumbnailer::pool(), [path, maxSide] { return Thumbnailer::make(path, maxSide); }));
}

void CardThumb::waitForLoad() {
    // Waits for the decode alone: the finished signal arrives through the event loop, so image()
    // is filled only after events are processed.
    if (m_watcher)
        m_watcher->waitForFinished();
}

} // namespace nimbrel
