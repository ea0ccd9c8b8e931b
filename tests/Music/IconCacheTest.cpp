// Pictures carried as base64 text, decoded once each.
#include "app/Music/IconCache/MusicIconCache.h"
#include "tests/support/PngWriter.h"

#include <QImage>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Base64 is plain ASCII, so reading the bytes as Latin-1 loses nothing.
QString pngText(const QSize& size, const QColor& color) {
    return QString::fromLatin1(test::solidPng(size, color, QImage::Format_ARGB32).toBase64());
}

TEST(MusicIconCache, ThePictureIsMadeOnceAndSharedAfterwards) {
    const QString text = pngText({12, 8}, Qt::red);
    // The counter covers earlier decodes in the same process too, so a test compares it with a
    // value taken just before.
    const int before = MusicIconCache::decodeCount();
    const QImage first = MusicIconCache::image(text);
    const QImage second = MusicIconCache::image(text);
    EXPECT_EQ(first.size(), QSize(12, 8));
    // Copies of a QImage that share their data have the same cache key, whereas a second decode
    // would give a new key even for equal pixels.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(MusicIconCache::decodeCount(), before + 1);
}

TEST(MusicIconCache, BadTextGivesAnEmptyImageThatIsKeptToo) {
    const QString good = pngText({4, 4}, Qt::blue);
    // The rows must differ from one another: a repeated text would be answered from the cache and
    // add nothing to the count.
    const QString rows[] = {
        good.left(20) + QLatin1Char('\n') + good.mid(20), // a line break is not base64
        QStringLiteral("bm90IGEgcGljdHVyZQ=="),           // "not a picture"
        QStringLiteral("%%%"),
        QStringLiteral("Zm9vé"), // outside Latin-1 altogether
    };
    for (const QString& text : rows) {
        SCOPED_TRACE(text.toStdString());
        const int before = MusicIconCache::decodeCount();
        EXPECT_TRUE(MusicIconCache::image(text).isNull());
        EXPECT_TRUE(MusicIconCache::image(text).isNull());
        EXPECT_EQ(MusicIconCache::decodeCount(), before + 1);
    }
}

TEST(MusicIconCache, APictureBeyondTheSizeLimitIsRefusedBeforeItIsMade) {
    // The limit is tested on one side alone: with a height of 1, a width of maxSide passes and one
    // more pixel is refused.
    const QString text = pngText({MusicIconCache::maxSide + 1, 1}, Qt::green);
    EXPECT_TRUE(MusicIconCache::image(text).isNull());
    EXPECT_FALSE(MusicIconCache::image(pngText({MusicIconCache::maxSide, 1}, Qt::green)).isNull());
}

} // namespace
} // namespace nimbrel
