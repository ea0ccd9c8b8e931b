/*
 * Sums the channels over every pixel, divides to a 0–1 mean and brightens a dark result.
 */
#include "app/Drawing/AverageColor.h"

#include <algorithm>

namespace nimbrel {

QColor averageColor(const QImage& image) {
    if (image.isNull())
        return QColor::fromRgbF(1, 1, 1, 1);
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    double sum[3] = {0, 0, 0};
    const int width = rgba.width();
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            sum[0] += row[4 * x];
            sum[1] += row[4 * x + 1];
            sum[2] += row[4 * x + 2];
        }
    }
    // The 255 folds the byte range into the pixel count, so each quotient is already 0–1.
    const double count = double(width) * double(rgba.height()) * 255.0;
    double r = sum[0] / count;
    double g = sum[1] / count;
    double b = sum[2] / count;
    const double m = std::max({r, g, b});
    if (m < 0.4) {
        // One factor for all three keeps the hue: (0.1, 0.2, 0.05) is doubled to (0.2, 0.4, 0.1).
        // The 0.001 floor avoids dividing by zero for black.
        const double lift = 0.4 / std::max(m, 0.001);
        r *= lift;
        g *= lift;
        b *= lift;
    }
    return QColor::fromRgbF(float(std::min(r, 1.0)), float(std::min(g, 1.0)),
                            float(std::min(b, 1.0)), 1.0f);
}

} // namespace nimbrel
