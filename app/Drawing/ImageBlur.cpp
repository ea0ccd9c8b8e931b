#include "app/Drawing/ImageBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace nimbrel::ImageBlur {
namespace {

// The mean of a box, rounded: (sum + width / 2) / width. A multiplication by the inverse
// instead of a division (the division was most of the blur's time, and does not
// vectorise); the half-step added makes it exact: the quotient's fraction is then never
// within float's error of a whole number.
struct BoxMean {
    explicit BoxMean(int width) : half(float(width / 2) + 0.5f), inverse(1.0f / float(width)) {}
    std::uint8_t operator()(std::int32_t sum) const {
        return std::uint8_t(std::int32_t((float(sum) + half) * inverse));
    }
    float half;
    float inverse;
};

// `src` (w × h elements, `srcStride` elements a row) turned over into `dst` (h × w,
// `dstStride`), in tiles so that both sides stay in the cache.
template <typename T>
void transpose(const T* src, qsizetype srcStride, T* dst, qsizetype dstStride, int w, int h) {
    constexpr int kTile = 32;
    for (int y0 = 0; y0 < h; y0 += kTile)
        for (int x0 = 0; x0 < w; x0 += kTile) {
            const int y1 = std::min(h, y0 + kTile);
            const int x1 = std::min(w, x0 + kTile);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    dst[x * dstStride + y] = src[y * srcStride + x];
        }
}

// One box pass down every column at once, row after row, so memory is read in order. The
// channels of a row are independent here, so a row is `bytes` sums side by side.
void boxColumns(std::uint8_t* bits, int bytes, int h, qsizetype stride, int radius,
                std::vector<std::uint8_t>& copy, std::vector<std::int32_t>& sums) {
    const BoxMean mean(2 * radius + 1);
    copy.resize(size_t(bytes) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(bits + y * stride, bytes, copy.begin() + qsizetype(y) * bytes);
    sums.assign(size_t(bytes), 0);
    std::int32_t* s = sums.data();
    auto addRow = [&](int y) {
        const std::uint8_t* row = copy.data() + qsizetype(y) * bytes;
        for (int x = 0; x < bytes; ++x)
            s[x] += row[x];
    };
    for (int j = 0; j <= radius && j < h; ++j)
        addRow(j);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* out = bits + y * stride;
        for (int x = 0; x < bytes; ++x)
            out[x] = mean(s[x]);
        const std::uint8_t* in =
            y + radius + 1 < h ? copy.data() + qsizetype(y + radius + 1) * bytes : nullptr;
        const std::uint8_t* gone =
            y - radius >= 0 ? copy.data() + qsizetype(y - radius) * bytes : nullptr;
        if (in && gone) {
            for (int x = 0; x < bytes; ++x)
                s[x] += std::int32_t(in[x]) - std::int32_t(gone[x]);
        } else if (in) {
            for (int x = 0; x < bytes; ++x)
                s[x] += in[x];
        } else if (gone) {
            for (int x = 0; x < bytes; ++x)
                s[x] -= gone[x];
        }
    }
}

// Horizontal and vertical box passes commute, so the rows' three passes are made first, as
// column passes over the image turned on its side (which vectorise; a pass along a row
// cannot), and then the columns' three.
template <typename Pixel> void blurPixels(QImage& image, double sigma) {
    const int w = image.width();
    const int h = image.height();
    auto* bits = reinterpret_cast<Pixel*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(Pixel));
    const int bytesPerRow = w * int(sizeof(Pixel));
    std::array<int, 3> radii = boxWidths(sigma);
    for (int& r : radii)
        r = (r - 1) / 2;
    std::vector<std::uint8_t> copy;
    std::vector<std::int32_t> sums;
    std::vector<Pixel> turned(size_t(w) * size_t(h));
    transpose(bits, stride, turned.data(), h, w, h);
    for (const int radius : radii)
        if (radius > 0)
            boxColumns(reinterpret_cast<std::uint8_t*>(turned.data()), h * int(sizeof(Pixel)), w,
                       qsizetype(h) * qsizetype(sizeof(Pixel)), radius, copy, sums);
    transpose(turned.data(), h, bits, stride, h, w);
    for (const int radius : radii)
        if (radius > 0)
            boxColumns(reinterpret_cast<std::uint8_t*>(bits), bytesPerRow, h, image.bytesPerLine(),
                       radius, copy, sums);
}

} // namespace

std::array<int, 3> boxWidths(double sigma) {
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m =
        (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4 * lower - 4);
    const int lowerCount = int(std::lround(m));
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[size_t(i)] = i < lowerCount ? lower : upper;
    return widths;
}

double sigmaForRadius(double radius) {
    return radius / 2;
}

void blur(QImage& image, double sigma) {
    if (!(sigma > 0.2) || image.isNull())
        return;
    if (image.format() == QImage::Format_Alpha8) {
        blurPixels<std::uint8_t>(image, sigma);
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    blurPixels<std::uint32_t>(image, sigma);
}

QImage tinted(const QImage& mask, const QColor& color) {
    if (mask.format() != QImage::Format_Alpha8)
        return {};
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    // The colour at each of the 256 levels of the mask: c × level / 255, rounded.
    const QRgb premultiplied = qPremultiply(color.rgba());
    std::array<QRgb, 256> levels{};
    for (std::uint32_t m = 0; m < 256; ++m) {
        auto scale = [m](int c) {
            const std::uint32_t t = std::uint32_t(c) * m + 128;
            return (t + (t >> 8)) >> 8;
        };
        levels[m] = scale(qBlue(premultiplied)) | scale(qGreen(premultiplied)) << 8 |
                    scale(qRed(premultiplied)) << 16 | scale(qAlpha(premultiplied)) << 24;
    }
    const int w = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        const std::uint8_t* in = mask.constScanLine(y);
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = levels[in[x]];
    }
    return out;
}

} // namespace nimbrel::ImageBlur
