#include "BoundedRead.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace nimbrel {

QByteArray readUpTo(QIODevice& device, qint64 maxBytes) {
    QByteArray bytes;
    if (maxBytes <= 0)
        return bytes;
    // A file that knows its size is read in one call (one byte more, to meet its end);
    // devices that do not (pipes, /proc) in chunks that double.
    const qint64 left = device.isSequential() ? 0 : device.size() - device.pos();
    qint64 chunk = left > 0 ? left + 1 : 16 * 1024;
    while (bytes.size() < maxBytes) {
        const qint64 want = std::min<qint64>(chunk, maxBytes - bytes.size());
        const qsizetype had = bytes.size();
        bytes.resize(had + want);
        const qint64 got = device.read(bytes.data() + had, want);
        bytes.resize(had + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
        chunk = std::min<qint64>(chunk * 2, 4 * 1024 * 1024);
    }
    if (bytes.capacity() - bytes.size() > 4096)
        bytes.squeeze();
    return bytes;
}

std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes, bool* tooLarge) {
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    if (info.size() > maxBytes) {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = readUpTo(file, maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // It grew between the look and the read.
    if (bytes.size() > maxBytes) {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    return bytes;
}

} // namespace nimbrel
