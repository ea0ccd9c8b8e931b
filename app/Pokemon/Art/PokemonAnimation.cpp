/*
 * Builds looping clips and answers which frame is due. decodeGif() reads images and delays and
 * hands them to make(), which fits the frames it keeps and records a running end time for each.
 * index() and secondsUntilChange() wrap the clock by the total duration and search those end
 * times.
 */
#include "app/Pokemon/Art/PokemonAnimation.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nimbrel {

double PokemonAnimationClip::delayOf(const SourceFrame& frame) {
    // A zero or negative delay counts as stated and becomes 0.02 s; NaN and infinity are passed
    // over for the next choice.
    if (frame.unclampedDelay && std::isfinite(*frame.unclampedDelay))
        return std::max(0.02, *frame.unclampedDelay);
    if (frame.delay && std::isfinite(*frame.delay))
        return std::max(0.02, *frame.delay);
    return 0.1;
}

QImage PokemonAnimationClip::fitted(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    QImage out(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
    // The smaller ratio keeps the whole image inside: 40 × 30 scales by 2.4 to 96 × 72, placed at
    // (0, 12).
    const double s = std::min(double(kSide) / image.width(), double(kSide) / image.height());
    const QRectF target((kSide - image.width() * s) / 2, (kSide - image.height() * s) / 2,
                        image.width() * s, image.height() * s);
    QPainter painter(&out);
    // Pixel art stays sharp: nearest neighbour, never smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image);
    return out;
}

std::optional<PokemonAnimationClip> PokemonAnimationClip::make(const QList<SourceFrame>& source) {
    const qsizetype n = source.size();
    if (n < 2)
        return std::nullopt;
    // Rounded up so that the kept frames fit the limit: 100 sources give step 3 and 34 frames, 49
    // give step 2 and 25.
    const qsizetype step = std::max<qsizetype>(1, (n + kMaxFrames - 1) / kMaxFrames);
    PokemonAnimationClip clip;
    double t = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Skipped frames add their time too, so thinning does not change the clip's speed.
        t += delayOf(source[i]);
        QImage frame;
        if (i % step == 0)
            frame = fitted(source[i].image);
        if (!frame.isNull()) {
            clip.m_frames.append(frame);
            clip.m_ends.append(t);
        } else if (!clip.m_ends.isEmpty()) {
            // The previous kept frame stays on screen for this frame's time as well.
            clip.m_ends.last() = t;
        }
    }
    if (clip.m_frames.size() < 2)
        return std::nullopt;
    clip.m_duration = t;
    return clip;
}

std::optional<PokemonAnimationClip> PokemonAnimationClip::decodeGif(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > kMaxGifBytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    // Every frame is bounded before it is allocated.
    reader.setAllocationLimit(16);
    QList<SourceFrame> source;
    for (int guard = 0; guard < 4096; ++guard) {
        // A null image means the end or a frame that failed; what was read before it still goes to
        // make().
        const QImage image = reader.read();
        if (image.isNull())
            break;
        if (image.width() > 1024 || image.height() > 1024)
            return std::nullopt;
        const int ms = reader.nextImageDelay();
        source.append({image, std::nullopt,
                       ms > 0 ? std::optional<double>(ms / 1000.0) : std::optional<double>(0.0)});
    }
    return make(source);
}

namespace {
constexpr double kPastTheChange = 0.001;
}

int PokemonAnimationClip::index(double seconds) const {
    if (m_ends.isEmpty())
        return 0;
    const double u = m_duration > 0 ? std::fmod(seconds, m_duration) : 0;
    for (qsizetype i = 0; i < m_ends.size(); ++i) {
        // An end belongs to the next frame: with ends 0.5 and 0.75, 0.5 s gives index 1.
        if (m_ends[i] > u)
            return int(i);
    }
    return int(m_ends.size() - 1);
}

double PokemonAnimationClip::secondsUntilChange(double seconds) const {
    if (m_ends.isEmpty() || m_duration <= 0)
        return kPastTheChange;
    const double u = std::fmod(seconds, m_duration);
    // With ends 0.5 and 0.75, 0.6 s leaves 0.15, and the result is 0.151.
    return std::max(0.0, m_ends.at(index(seconds)) - u) + kPastTheChange;
}

} // namespace nimbrel
