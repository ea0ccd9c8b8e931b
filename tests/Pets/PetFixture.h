#pragma once

#include "app/Pets/PetStore.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nimbrel::test {

// A transparent sheet with solid rectangles (x, y, w, h) painted on it.
inline QImage paintedSheet(QSize size, std::initializer_list<QRect> solids, int alpha = 255) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (const QRect& r : solids)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, qRgba(200, 100, 50, alpha));
    return image;
}

inline QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray manifestJson(const QString& id, const QString& name,
                               const QString& sheet = QStringLiteral("sheet.png")) {
    QJsonObject o{{"id", id}, {"displayName", name}, {"spritesheetPath", sheet}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A pack with `clips` rows of 3 frames of 8 × 8 pixels each.
inline QImage packSheet(int clips) {
    QImage image(QSize(3 * 10, clips * 10), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int c = 0; c < clips; ++c)
        for (int f = 0; f < 3; ++f)
            p.fillRect(QRect(f * 10, c * 10, 8, 8), QColor(20 * c, 40 * f, 200));
    return image;
}

// A sheet of `columns` × `rows` solid pixels, each alone (one pixel apart): every pixel its
// own frame, every row of them its own clip. At 2048 × 2048 it is the largest sheet the
// caps let in (4096 × 4096 pixels) yet a PNG of about 100 KB, and cuts into 4 million frames.
inline QImage dottedSheet(int columns, int rows) {
    QImage image(QSize(2 * columns, 2 * rows), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(2 * y));
        for (int x = 0; x < columns; ++x)
            line[2 * x] = qRgba(200, 100, 50, 255);
    }
    return image;
}

// Writes a pack folder <root>/<folder> with its manifest and sheet.
inline QString writePack(const QString& root, const QString& folder, const QString& id,
                         const QString& name, int clips = 2) {
    QDir(root).mkpath(folder);
    const QString dir = QDir(root).filePath(folder);
    QFile json(QDir(dir).filePath("pet.json"));
    EXPECT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(manifestJson(id, name));
    json.close();
    EXPECT_TRUE(packSheet(clips).save(QDir(dir).filePath("sheet.png")));
    return dir;
}

// A catalogue entry whose files are at `base` (a loopback fixture's address: a view may fetch
// the sheet for its thumbnail).
inline PetCatalogEntry catalogEntry(const QString& slug, const QString& kind, const QString& base) {
    return {slug,
            slug.toUpper(),
            kind,
            "someone",
            base + "/" + slug + "/sheet.png",
            base + "/" + slug + "/pet.json"};
}

} // namespace nimbrel::test
