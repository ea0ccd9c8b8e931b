// The blur against a plain reference: three box passes per channel with an integer
// division, on random premultiplied images and masks, for small to large blurs. The two
// must agree to the bit (shadows and skies are compared with reference pictures).
#include "app/Drawing/ImageBlur.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace nimbrel {
namespace {

// Each channel plainly: the three box passes along the rows, then the three down the
// columns (the order the blur uses; each pass rounds).
void referenceBlur(QImage& image, int channels, double sigma) {
    const int w = image.width();
    const int h = image.height();
    auto at = [&](int x, int y, int c) -> uchar& {
        return image.scanLine(y)[x * channels + c];
    };
    // One pass over `count` values read and written through `value(i)`.
    auto pass = [](int count, int width, const auto& value) {
        const int r = (width - 1) / 2;
        std::vector<int> line(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            line[size_t(i)] = value(i);
        for (int i = 0; i < count; ++i) {
            int sum = 0;
            for (int k = std::max(0, i - r); k <= std::min(count - 1, i + r); ++k)
                sum += line[size_t(k)];
            value(i) = uchar((sum + width / 2) / width);
        }
    };
    const std::array<int, 3> widths = ImageBlur::boxWidths(sigma);
    for (int c = 0; c < channels; ++c) {
        for (const int width : widths)
            for (int y = 0; y < h; ++y)
                pass(w, width, [&](int x) -> uchar& { return at(x, y, c); });
        for (const int width : widths)
            for (int x = 0; x < w; ++x)
                pass(h, width, [&](int y) -> uchar& { return at(x, y, c); });
    }
}

QImage randomImage(QSize size, QImage::Format format, quint32 seed) {
    QImage image(size, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = image.scanLine(y);
        if (format == QImage::Format_Alpha8) {
            for (int x = 0; x < size.width(); ++x)
                line[x] = uchar(random.bounded(256));
            continue;
        }
        auto* pixels = reinterpret_cast<QRgb*>(line);
        for (int x = 0; x < size.width(); ++x) {
            // Mostly clear, some solid, the rest anything: the sums reach both ends.
            const int kind = int(random.bounded(4));
            const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : int(random.bounded(256));
            pixels[x] = qPremultiply(qRgba(int(random.bounded(256)), int(random.bounded(256)),
                                           int(random.bounded(256)), alpha));
        }
    }
    return image;
}

struct BlurCase {
    const char* name;
    QImage::Format format;
    QSize size;
    double sigma;
};

class ImageBlurTest : public ::testing::TestWithParam<BlurCase> {};

TEST_P(ImageBlurTest, EqualsThePlainBoxBlurBitForBit) {
    const BlurCase& c = GetParam();
    QImage fast = randomImage(c.size, c.format, 7);
    QImage plain = fast;
    plain.detach();
    ImageBlur::blur(fast, c.sigma);
    referenceBlur(plain, c.format == QImage::Format_Alpha8 ? 1 : 4, c.sigma);
    ASSERT_EQ(fast.format(), c.format);
    EXPECT_EQ(fast, plain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageBlurTest,
    ::testing::Values(
        BlurCase{"colour_small", QImage::Format_ARGB32_Premultiplied, {37, 23}, 1.5},
        BlurCase{"colour_shadow", QImage::Format_ARGB32_Premultiplied, {90, 60}, 9},
        BlurCase{"colour_wider_than_image", QImage::Format_ARGB32_Premultiplied, {12, 9}, 20},
        BlurCase{"mask_small", QImage::Format_Alpha8, {41, 17}, 1.5},
        BlurCase{"mask_shadow", QImage::Format_Alpha8, {120, 70}, 9},
        BlurCase{"mask_large", QImage::Format_Alpha8, {300, 40}, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageBlur, TintsAMaskWithItsColour) {
    QImage mask(3, 1, QImage::Format_Alpha8);
    mask.scanLine(0)[0] = 0;
    mask.scanLine(0)[1] = 128;
    mask.scanLine(0)[2] = 255;
    const QImage tinted = ImageBlur::tinted(mask, QColor(255, 0, 0, 102));
    ASSERT_EQ(tinted.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(tinted.pixel(0, 0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(qAlpha(tinted.pixel(1, 0)), 51);            // 102 × 128 / 255, rounded
    EXPECT_EQ(tinted.pixel(2, 0), qRgba(102, 0, 0, 102)); // premultiplied
    EXPECT_TRUE(ImageBlur::tinted(QImage(2, 2, QImage::Format_RGB32), Qt::red).isNull());
}

} // namespace
} // namespace nimbrel
