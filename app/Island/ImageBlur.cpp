#include "app/Island/ImageBlur.h"

#include <array>
#include <cmath>
#include <vector>

namespace nimbrel::ImageBlur {
namespace {

// Widths of three box passes whose sum approximates a Gaussian of `sigma` (each odd).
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

// One box pass along a line of `count` pixels `step` apart; outside the line is clear.
void boxLine(quint32* pixels, int count, qsizetype step, int radius, std::vector<quint32>& line) {
    line.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        line[size_t(i)] = pixels[i * step];
    const int width = 2 * radius + 1;
    int sum[4] = {0, 0, 0, 0};
    auto add = [&](quint32 p, int sign) {
        for (int c = 0; c < 4; ++c)
            sum[c] += sign * int((p >> (8 * c)) & 0xff);
    };
    for (int j = 0; j <= radius && j < count; ++j)
        add(line[size_t(j)], 1);
    for (int i = 0; i < count; ++i) {
        quint32 out = 0;
        // Rounded per channel; premultiplied colour never exceeds alpha after it, since
        // every sum of colour is at most the sum of alpha.
        for (int c = 0; c < 4; ++c)
            out |= quint32((sum[c] + width / 2) / width) << (8 * c);
        pixels[i * step] = out;
        if (i + radius + 1 < count)
            add(line[size_t(i + radius + 1)], 1);
        if (i - radius >= 0)
            add(line[size_t(i - radius)], -1);
    }
}

} // namespace

double sigmaForRadius(double radius) {
    return radius / 2;
}

void blur(QImage& image, double sigma) {
    if (!(sigma > 0.2) || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    auto* bits = reinterpret_cast<quint32*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / 4;
    std::vector<quint32> line;
    for (const int width : boxWidths(sigma)) {
        const int radius = (width - 1) / 2;
        if (radius <= 0)
            continue;
        for (int y = 0; y < h; ++y)
            boxLine(bits + y * stride, w, 1, radius, line);
        for (int x = 0; x < w; ++x)
            boxLine(bits + x, h, stride, radius, line);
    }
}

} // namespace nimbrel::ImageBlur
