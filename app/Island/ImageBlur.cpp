/*
 * Blurs an image in place by running three box averages over its rows and columns, which costs the
 * same per pixel whatever the blur's size. blur() brings the image to one 32-bit format, asks
 * boxWidths() for the three widths, then runs boxRow() on each row and boxColumns() on the whole
 * image for each width. Both passes keep running sums and read from a copy, since they overwrite
 * their source.
 */
#include "app/Island/ImageBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace nimbrel::ImageBlur {
namespace {

// Widths of three box passes whose sum approximates a Gaussian of `sigma` (each odd).
std::array<int, 3> boxWidths(double sigma) {
    constexpr int n = 3;
    // The one width that would match `sigma` exactly is seldom an odd integer, so the passes mix
    // the odd widths on either side of it. Sigma 2 gives ideal 4.12, lower 3 and upper 5; m is
    // 1.5, which rounds to 2, so the widths are 3, 3 and 5.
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

// One box pass along a row of `count` pixels; outside the row is clear.
void boxRow(quint32* pixels, int count, int radius, std::vector<quint32>& line) {
    // The sum must later drop the original values of pixels already overwritten, so they are read
    // from this copy.
    line.assign(pixels, pixels + count);
    const int width = 2 * radius + 1;
    int sum[4] = {0, 0, 0, 0};
    auto add = [&](quint32 p, int sign) {
        for (int c = 0; c < 4; ++c)
            sum[c] += sign * int((p >> (8 * c)) & 0xff);
    };
    // Fills the window of pixel 0, whose left half lies outside the row; the test on `count`
    // covers a radius longer than the row.
    for (int j = 0; j <= radius && j < count; ++j)
        add(line[size_t(j)], 1);
    for (int i = 0; i < count; ++i) {
        quint32 out = 0;
        // Rounded per channel; premultiplied colour never exceeds alpha after it, since
        // every sum of colour is at most the sum of alpha.
        for (int c = 0; c < 4; ++c)
            out |= quint32((sum[c] + width / 2) / width) << (8 * c);
        pixels[i] = out;
        // Moves the window on to i + 1 once pixel i is written. The divisor stays the full width
        // at the ends, so an opaque row fades there: with radius 1 the end alpha is (510 + 1) / 3
        // = 170.
        if (i + radius + 1 < count)
            add(line[size_t(i + radius + 1)], 1);
        if (i - radius >= 0)
            add(line[size_t(i - radius)], -1);
    }
}

// One box pass down every column at once, row after row, so memory is read in order.
void boxColumns(quint32* bits, int w, int h, qsizetype stride, int radius,
                std::vector<quint32>& copy, std::vector<int>& sums) {
    copy.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(bits + y * stride, w, copy.begin() + qsizetype(y) * w);
    // Four running sums for each column, one per channel, laid side by side as the pixels are.
    sums.assign(size_t(w) * 4, 0);
    const int width = 2 * radius + 1;
    auto addRow = [&](int y, int sign) {
        const quint32* row = copy.data() + qsizetype(y) * w;
        int* s = sums.data();
        for (int x = 0; x < w; ++x, s += 4) {
            const quint32 p = row[x];
            s[0] += sign * int(p & 0xff);
            s[1] += sign * int((p >> 8) & 0xff);
            s[2] += sign * int((p >> 16) & 0xff);
            s[3] += sign * int(p >> 24);
        }
    };
    for (int j = 0; j <= radius && j < h; ++j)
        addRow(j, 1);
    for (int y = 0; y < h; ++y) {
        quint32* out = bits + y * stride;
        const int* s = sums.data();
        for (int x = 0; x < w; ++x, s += 4)
            out[x] = quint32((s[0] + width / 2) / width) |
                     quint32((s[1] + width / 2) / width) << 8 |
                     quint32((s[2] + width / 2) / width) << 16 |
                     quint32((s[3] + width / 2) / width) << 24;
        if (y + radius + 1 < h)
            addRow(y + radius + 1, 1);
        if (y - radius >= 0)
            addRow(y - radius, -1);
    }
}

} // namespace

double sigmaForRadius(double radius) {
    return radius / 2;
}

void blur(QImage& image, double sigma) {
    // Written as a negation so that a NaN sigma returns as well.
    if (!(sigma > 0.2) || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    // bits() detaches the image from copies sharing its data, so they stay unblurred. It comes
    // after the conversion, which may replace the buffer.
    auto* bits = reinterpret_cast<quint32*>(image.bits());
    // Counted in pixels, as the rows are stepped through with a quint32 pointer.
    const qsizetype stride = image.bytesPerLine() / 4;
    std::vector<quint32> line;
    std::vector<int> sums;
    for (const int width : boxWidths(sigma)) {
        const int radius = (width - 1) / 2;
        // A width of 1 averages a pixel with itself, so the pass is skipped; sigma 0.5 gives three
        // of these.
        if (radius <= 0)
            continue;
        for (int y = 0; y < h; ++y)
            boxRow(bits + y * stride, w, radius, line);
        // `line` doubles as the copy of the whole image here; it keeps its capacity, so later
        // passes need no new allocation.
        boxColumns(bits, w, h, stride, radius, line, sums);
    }
}

} // namespace nimbrel::ImageBlur
