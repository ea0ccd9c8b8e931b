// Thumbnails: upright and small, made once per holder, cached by the file's state, and never
// for files that are no images.
#include "app/FileTray/Thumbnailer.h"
#include "tests/support/PngWriter.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace nimbrel::test {
namespace {

// A JPEG with an EXIF orientation segment: `orientation` 6 turns the stored picture a
// quarter clockwise for display.
QByteArray jpegWithOrientation(const QImage& stored, quint16 orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(stored.save(&buffer, "JPEG", 80));
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2A\0\0\0\x08", 8);       // big-endian TIFF, IFD at 8
    exif += QByteArray("\0\x01", 2);                   // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, 1
    exif += char(orientation >> 8);
    exif += char(orientation & 0xff);
    exif += QByteArray("\0\0\0\0\0\0", 6); // padding, no next IFD
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(exif.size()) + 2;
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += exif;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

bool isRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

class ThumbnailerTest : public ::testing::Test {
protected:
    ThumbnailerTest() { Thumbnailer::clearCache(); }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString png(const QString& name, QSize size, QColor colour) {
        return write(name, test::solidPng(size, colour));
    }
    QTemporaryDir dir;
};

TEST_F(ThumbnailerTest, ARotatedPhotographGivesAnUpright160WideThumbnail) {
    // Stored 3000 × 4000 with a red corner at the stored top left; shown 4000 × 3000.
    QImage stored(3000, 4000, QImage::Format_RGB32);
    stored.fill(Qt::darkGray);
    QPainter(&stored).fillRect(0, 0, 600, 600, Qt::red);
    const QString path = write(QStringLiteral("photo.jpg"), jpegWithOrientation(stored, 6));

    const QImage thumb = Thumbnailer::make(path, 160);
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.size(), QSize(160, 120));
    // A quarter turn clockwise takes the stored top left to the top right.
    EXPECT_TRUE(isRed(thumb.pixel(150, 8))) << "top right";
    EXPECT_FALSE(isRed(thumb.pixel(8, 8))) << "top left";
}

TEST_F(ThumbnailerTest, NothingForFilesThatAreNoReadableImages) {
    EXPECT_TRUE(Thumbnailer::make(write(QStringLiteral("broken.png"), "not a png"), 160).isNull());
    EXPECT_TRUE(Thumbnailer::make(dir.filePath(QStringLiteral("missing.png")), 160).isNull());
    EXPECT_TRUE(Thumbnailer::make(dir.path(), 160).isNull()) << "a folder";
}

TEST_F(ThumbnailerTest, SmallImagesKeepTheirSize) {
    const QImage thumb =
        Thumbnailer::make(png(QStringLiteral("small.png"), {40, 30}, Qt::blue), 160);
    EXPECT_EQ(thumb.size(), QSize(40, 30));
}

TEST_F(ThumbnailerTest, TheImageTestLooksAtTheNameOnly) {
    const struct {
        const char* name;
        bool image;
    } cases[] = {{"a.png", true},  {"b.JPG", true},  {"c.heic", true}, {"d.svg", true},
                 {"e.pdf", false}, {"f.txt", false}, {"noext", false}, {"g.mov", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Thumbnailer::isImage(QUrl::fromLocalFile(QStringLiteral("/nowhere/") +
                                                           QString::fromLatin1(c.name))),
                  c.image)
            << c.name;
    }
}

TEST_F(ThumbnailerTest, AHolderLoadsOnceAndSharesThroughTheCache) {
    const QUrl url = QUrl::fromLocalFile(png(QStringLiteral("one.png"), {400, 200}, Qt::green));
    CardThumb first;
    QSignalSpy loaded(&first, &CardThumb::imageChanged);
    first.load(url);
    first.load(url);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() > 0; }, 60000));
    EXPECT_EQ(first.image().size(), QSize(160, 80));

    CardThumb second;
    second.load(url);
    EXPECT_FALSE(second.image().isNull()) << "from the cache, at once";
    EXPECT_EQ(loaded.count(), 1);
}

TEST_F(ThumbnailerTest, AFileReplacedUnderItsNameGetsANewThumbnail) {
    const QString path = png(QStringLiteral("shot.png"), {100, 100}, Qt::green);
    const auto before = Thumbnailer::keyFor(path, 160);
    ASSERT_TRUE(before);
    Thumbnailer::store(*before, QImage(10, 10, QImage::Format_RGB32));
    png(QStringLiteral("shot.png"), {120, 100}, Qt::red);
    QFile replaced(path);
    ASSERT_TRUE(replaced.open(QIODevice::ReadWrite));
    ASSERT_TRUE(replaced.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                     QFileDevice::FileModificationTime));
    const auto after = Thumbnailer::keyFor(path, 160);
    ASSERT_TRUE(after);
    EXPECT_FALSE(*before == *after);
    EXPECT_TRUE(Thumbnailer::cached(*after).isNull());
}

TEST_F(ThumbnailerTest, NonImagesAndBrokenImagesLeaveTheHolderEmpty) {
    CardThumb text;
    text.load(QUrl::fromLocalFile(write(QStringLiteral("notes.txt"), "hello")));
    EXPECT_TRUE(text.loaded());
    text.waitForLoad();
    QCoreApplication::processEvents();
    EXPECT_TRUE(text.image().isNull());

    const QUrl broken = QUrl::fromLocalFile(write(QStringLiteral("broken.jpg"), "garbage"));
    CardThumb holder;
    holder.load(broken);
    holder.waitForLoad();
    QCoreApplication::processEvents();
    EXPECT_TRUE(holder.image().isNull());
    EXPECT_TRUE(Thumbnailer::cached(*Thumbnailer::keyFor(broken.toLocalFile(), 160)).isNull());
}

} // namespace
} // namespace nimbrel::test
