/*
 * Turns a video frame into an image, choosing the route by pixel format. Four 4:2:0 layouts are
 * mapped into memory and converted pixel by pixel, with flags telling one loop how the chroma is
 * stored; other formats, and frames that cannot be mapped, go to Qt's own conversion.
 */
#include "app/Media/VideoPicture.h"

#include <QVideoFrame>

#include <algorithm>

namespace nimbrel {

namespace {

// Limited-range BT.601, in the fixed point Qt's processor conversion uses.
inline QRgb yuvToRgb(int y, int u, int v) {
    const int uu = u - 128;
    const int vv = v - 128;
    // Factors are scaled by 256, and the added 128 rounds before the shift. With v at a neutral
    // 128, y = 235 gives 219 * 298 = 65262, and (65262 + 128) >> 8 is a red of 255.
    const int yy = (y - 16) * 298;
    const int r = (yy + 409 * vv + 128) >> 8;
    const int g = (yy - (100 * uu + 208 * vv + 128)) >> 8;
    const int b = (yy + 516 * uu + 128) >> 8;
    // Extreme inputs leave the byte range: y = 16 with v = 0 gives a red of -204, which becomes 0.
    return qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

// Planar (three planes; `swapUV` for YV12, whose V plane comes first) or semi-planar
// (interleaved chroma; `swapUV` for NV21, V first in each pair) 4:2:0 into RGB32. The frame
// is mapped.
QImage convert420(const QVideoFrame& frame, bool semiPlanar, bool swapUV) {
    const int width = frame.width();
    const int height = frame.height();
    const uchar* luma = frame.bits(0);
    const uchar* first = frame.bits(1);
    const uchar* second = semiPlanar ? first : frame.bits(2);
    if (!luma || !first || !second)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int lumaStride = frame.bytesPerLine(0);
    const int firstStride = frame.bytesPerLine(1);
    const int secondStride = semiPlanar ? firstStride : frame.bytesPerLine(2);
    for (int y = 0; y < height; ++y) {
        const uchar* row = luma + y * lumaStride;
        // Two luma rows share a chroma row, so rows 4 and 5 both read chroma row 2. Strides are
        // used instead of the width because rows may be padded.
        const uchar* a = first + (y / 2) * firstStride;
        const uchar* b = second + (y / 2) * secondStride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // For x = 5, interleaved chroma is read from bytes 4 and 5, planar chroma from index 2
            // of each plane.
            const int ca = semiPlanar ? a[(x / 2) * 2] : a[x / 2];
            const int cb = semiPlanar ? b[(x / 2) * 2 + 1] : b[x / 2];
            out[x] = swapUV ? yuvToRgb(row[x], cb, ca) : yuvToRgb(row[x], ca, cb);
        }
    }
    return image;
}

} // namespace

QImage VideoPicture::fromFrame(const QVideoFrame& frame) {
    const auto format = frame.pixelFormat();
    const bool planar =
        format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12;
    const bool semiPlanar =
        format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21;
    if (!planar && !semiPlanar)
        return frame.toImage();
    // map() needs a non-const frame; this copy shares the pixel buffer with the original.
    QVideoFrame mapped(frame);
    if (!mapped.map(QVideoFrame::ReadOnly))
        return frame.toImage();
    QImage image = convert420(mapped, semiPlanar,
                              format == QVideoFrameFormat::Format_YV12 ||
                                  format == QVideoFrameFormat::Format_NV21);
    // The image owns its pixels, so it stays valid after the frame is unmapped.
    mapped.unmap();
    return image;
}

} // namespace nimbrel
