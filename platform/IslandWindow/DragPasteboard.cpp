/*
 * Picks the local files out of a dragged URI list and tells by name which of them are images.
 * parseUriList() turns the raw bytes into URLs, dropping lines it cannot use rather than failing;
 * containsImageFile() stops at the first image.
 */
#include "platform/IslandWindow/DragPasteboard.h"

#include <algorithm>

#include <QMimeDatabase>
#include <QMimeType>

namespace nimbrel {

namespace {

bool isImageType(const QMimeType& type) {
    const QLatin1String image("image/");
    if (type.name().startsWith(image))
        return true;
    // A type named outside image/ still counts when it descends from one inside it.
    const QStringList ancestors = type.allAncestors();
    for (const QString& ancestor : ancestors) {
        if (ancestor.startsWith(image))
            return true;
    }
    return false;
}

} // namespace

bool isImageFile(const QUrl& url) {
    if (!url.isLocalFile())
        return false;
    const QString name = url.fileName();
    if (name.isEmpty())
        return false;
    const QMimeDatabase database;
    return isImageType(database.mimeTypeForFile(name, QMimeDatabase::MatchExtension));
}

bool containsImageFile(const QList<QUrl>& urls) {
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return isImageFile(url); });
}

QList<QUrl> parseUriList(const QByteArray& data, bool truncated) {
    QByteArrayView text(data);
    if (truncated) {
        const qsizetype lastBreak = text.lastIndexOf('\n');
        text = lastBreak < 0 ? QByteArrayView() : text.first(lastBreak + 1);
    }
    QList<QUrl> out;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        // Trimming also takes the CR that a CRLF ending leaves on the line.
        const QByteArrayView line = text.sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url(QString::fromUtf8(line), QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile())
            out.append(url);
    }
    return out;
}

} // namespace nimbrel
