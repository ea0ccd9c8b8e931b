#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

template <typename T> class QFutureWatcher;

namespace nimbrel {

// Small upright pictures of image files, decoded off the main thread, and the one memory
// cache of the ones made, keyed by path, size, modification time and the asked side (so a
// file replaced under the same name gets a new thumbnail).
namespace Thumbnailer {

struct Key {
    QString path;
    qint64 size = -1;
    qint64 modified = 0; // milliseconds since 1970
    int maxSide = 0;
    bool operator==(const Key&) const = default;
};
size_t qHash(const Key& key, size_t seed = 0);

// The image test of the tray: the file's name gives an image type. Nothing is read.
bool isImage(const QUrl& url);
// The cache key of a file as it is on disk now; none when it is not a regular file.
std::optional<Key> keyFor(const QString& path, int maxSide);

// A picture whose longer side is at most `maxSide` pixels, with the file's orientation
// applied; a null image for anything that is no readable image or would need more than
// kMaxDecodeBytes to decode. Blocking: call it off the main thread.
QImage make(const QString& path, int maxSide);

// The cache (main thread only).
QImage cached(const Key& key);
void store(const Key& key, const QImage& image);
void clearCache();

// How many bytes one decode may allocate (a 64-megapixel image in 32 bits).
inline constexpr int kMaxDecodeMiB = 256;
// The symbol of a file kind, for a card without a picture.
QString symbolFor(const QUrl& url);

} // namespace Thumbnailer

// The thumbnail holder of one card or row: loads its file's picture once, off the main
// thread, and announces it. A holder that goes away meanwhile is simply not updated.
class CardThumb final : public QObject {
    Q_OBJECT
public:
    explicit CardThumb(QObject* parent = nullptr);
    ~CardThumb() override;

    const QImage& image() const { return m_image; }
    bool loaded() const { return m_loaded; }
    // Starts loading unless it was started before (whatever the outcome or the URL).
    void load(const QUrl& url, int maxSide = 160);

    // Waits for the running decode (tests).
    void waitForLoad();

signals:
    void imageChanged();

private:
    QImage m_image;
    bool m_loaded = false;
    QFutureWatcher<QImage>* m_watcher = nullptr;
};

} // namespace nimbrel
