#include "app/Music/IconCache/MusicIconCache.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QImageReader>

namespace nimbrel::MusicIconCache {

namespace {

QHash<QString, QImage>& store() {
    static QHash<QString, QImage> images;
    return images;
}

int& decodes() {
    static int count = 0;
    return count;
}

QImage decode(const QString& text) {
    if (text.size() > maxTextLength)
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns characters outside Latin-1 into "?", which the strict decoder refuses.
    if (!decoded || decoded.decoded.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(decoded.decoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size is read from the header first, so a picture that claims to be huge is refused
    // before anything is allocated for it.
    if (!size.isValid() || size.width() > maxSide || size.height() > maxSide)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

QImage image(const QString& base64) {
    auto& images = store();
    const auto it = images.constFind(base64);
    if (it != images.constEnd())
        return *it;
    ++decodes();
    const QImage made = decode(base64);
    images.insert(base64, made);
    return made;
}

int decodeCount() {
    return decodes();
}

} // namespace nimbrel::MusicIconCache
